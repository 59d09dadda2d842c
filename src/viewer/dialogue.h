#pragma once

#include <optional>
#include <string>

#include "services/program_end.h"

namespace vyne {

class Display;
class DriveFiles;
class FilePromptObserver;
class Keyboard;

// Runs the viewer's dialogue on a display and keyboard over the drives until
// the program ends, and says how it ended. With a start file the dialogue
// opens it at once; an observer, if given, is told of every wait at the file
// prompt.
ProgramEnd runDialogue(Display& display, Keyboard& keyboard, const DriveFiles& drives,
                       std::optional<std::string> startFile,
                       FilePromptObserver* observer = nullptr);

}  // namespace vyne
