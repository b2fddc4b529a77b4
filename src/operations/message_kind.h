#pragma once

// The three kinds of message the program shows. How each looks is the
// front end's choice: a message box's icon in the window, the stream it
// goes to on the console.
enum class MessageKind { Error, Success, Plain };
