#include "viewer/dialogue.h"

#include <utility>

#include "services/console.h"
#include "services/file_service.h"
#include "viewer/main_loop.h"

namespace vyne {

ProgramEnd runDialogue(Display& display, Keyboard& keyboard, const DriveFiles& drives,
                       std::optional<std::string> startFile, FilePromptObserver* observer) {
    Console console(display, keyboard);
    FileService files(console, drives);
    MainLoop loop(console, files, std::move(startFile));
    if (observer != nullptr) {
        loop.observeFilePrompt(*observer);
    }
    try {
        loop.run();
    } catch (const ProgramEnd& end) {
        return end;
    }
}

}  // namespace vyne
