#pragma once

#include <string>
#include <vector>

// The lines of a scripted stand-in's log that are of one kind ("box",
// "password", "title"...: the word before the first space), in order.
inline std::vector<std::string> linesOf(const std::vector<std::string>& events,
                                        const std::string& kind) {
    std::vector<std::string> lines;
    for (const std::string& event : events) {
        if (event.starts_with(kind + " ")) lines.push_back(event);
    }
    return lines;
}
