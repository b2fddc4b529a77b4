#pragma once

// What reading a container found at each of its steps: the header, the
// records before the data, the data. Only a step that went through is Sound.
enum class Verdict {
    Sound,
    Unreadable,     // the bytes could not be read, or no memory to read them
    NotContainer,   // no header of ours, or a records head of another kind
    WrongPassword,  // the header's MAC or the password's digest differs
    Tampered,       // a segment fails, or the records or the data are not as written
};
