#pragma once

#include <optional>
#include <string>

#include "model/text.h"
#include "viewer/title_banner.h"
#include "viewer/view_state.h"

namespace vyne {

class Console;
class FileService;

// Told when the dialogue begins to wait for an answer at its file prompt,
// where no file is open and leaving the dialogue loses nothing, and when it
// stops waiting there: the answer taken, or the program ended meanwhile.
class FilePromptObserver {
public:
    virtual ~FilePromptObserver() = default;
    virtual void filePromptWaits() = 0;
    // Called while an exception unwinds too: it must not throw.
    virtual void filePromptEnds() noexcept = 0;
};

// The viewer's dialogue: the title banner once, then the file prompt, the
// picture, and the question whether to see another file, until the user
// quits. Ends the program by throwing ProgramEnd; never returns.
class MainLoop {
public:
    // With a start file, a path of the host, the banner is left out and the
    // dialogue starts at the format prompt for that file.
    MainLoop(Console& console, FileService& files,
             std::optional<std::string> startFile = std::nullopt)
        : console_(console), files_(files), startFile_(std::move(startFile)) {}

    // Tells the observer of every wait at the file prompt from now on.
    void observeFilePrompt(FilePromptObserver& observer) { filePromptObserver_ = &observer; }

    [[noreturn]] void run();

private:
    enum class Step { FilePrompt, ViewFile, EndPrompt, Quit };

    Step FilePrompt();
    Text readFileName();
    Step ViewFile();
    Step EndPrompt();
    [[noreturn]] void Quit();

    Console& console_;
    FileService& files_;
    BannerTexts banner_;
    std::optional<std::string> startFile_;
    FilePromptObserver* filePromptObserver_ = nullptr;
    Text fileName_;
    ViewState state_;
};

}  // namespace vyne
