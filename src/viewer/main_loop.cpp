#include "viewer/main_loop.h"

#include "services/call_sites.h"
#include "services/console.h"
#include "services/directory_listing.h"
#include "services/file_service.h"
#include "viewer/fax_stream_decoder.h"
#include "viewer/help_prompt.h"
#include "viewer/screen_pause.h"

namespace vyne {

namespace {

constexpr std::string_view kFilePrompt = "File to display? ";
constexpr std::string_view kFormatPrompt = "Format? ([1], 2 or 3) ";
constexpr std::string_view kEndOpening = "End [";
constexpr std::string_view kEndClosing = "]";
constexpr std::string_view kAnotherPrompt = " Do you want to see another file (Y/N)? ";

constexpr std::string_view kCurrentDirectory = "*.*";
constexpr std::string_view kDriveA = "A:*.*";
constexpr std::string_view kDriveB = "B:*.*";

// While it lives, the observer, if any, knows that the file prompt waits.
class FilePromptWait {
public:
    explicit FilePromptWait(FilePromptObserver* observer) : observer_(observer) {
        if (observer_ != nullptr) {
            observer_->filePromptWaits();
        }
    }
    ~FilePromptWait() {
        if (observer_ != nullptr) {
            observer_->filePromptEnds();
        }
    }
    FilePromptWait(const FilePromptWait&) = delete;
    FilePromptWait& operator=(const FilePromptWait&) = delete;

private:
    FilePromptObserver* observer_;
};

}  // namespace

void MainLoop::run() {
    console_.clearScreen();
    console_.hideKeyLine();
    Step step = Step::ViewFile;
    if (startFile_) {
        fileName_ = files_.shownNameOf(*startFile_);
    } else {
        banner_ = kVyneBanner;
        TitleBanner(console_, banner_);
        step = Step::FilePrompt;
    }
    for (;;) {
        switch (step) {
            case Step::FilePrompt:
                step = FilePrompt();
                break;
            case Step::ViewFile:
                step = ViewFile();
                break;
            case Step::EndPrompt:
                step = EndPrompt();
                break;
            case Step::Quit:
                Quit();
        }
    }
}

MainLoop::Step MainLoop::FilePrompt() {
    for (;;) {
        console_.moveCursor(ScreenModel::kPromptRow, 1, call_site::kFilePromptCursor);
        fileName_ = readFileName();
        console_.clearScreen();
        if (fileName_.empty()) {
            if (HelpPrompt(console_) == HelpOutcome::Exit) {
                return Step::Quit;
            }
            listFiles(console_, files_, Text{kCurrentDirectory}, call_site::kListCurrentDirectory);
        } else if (fileName_ == "B:" || fileName_ == "b:") {
            listFiles(console_, files_, Text{kDriveB}, call_site::kListDriveB);
        } else if (fileName_ == "A:" || fileName_ == "a:") {
            listFiles(console_, files_, Text{kDriveA}, call_site::kListDriveA);
        } else {
            return Step::ViewFile;
        }
    }
}

Text MainLoop::readFileName() {
    const FilePromptWait wait(filePromptObserver_);
    return console_.readText(Text{kFilePrompt});
}

MainLoop::Step MainLoop::ViewFile() {
    console_.setGraphicsMode();
    if (startFile_) {
        files_.openHostPath(kPictureFile, *startFile_, call_site::kOpenPicture);
        startFile_.reset();
    } else {
        files_.openForReading(kPictureFile, fileName_, call_site::kOpenPicture);
    }
    state_.format = 0.0F;
    console_.clearScreen();
    state_.format = console_.readNumber(Text{kFormatPrompt});
    console_.clearScreen();
    const DecodeOutcome outcome = FaxStreamDecoder(console_, files_, state_);
    files_.closeFile(kPictureFile);
    if (outcome == DecodeOutcome::EndOfFile) {
        ScreenPause(console_, state_);
    }
    return Step::EndPrompt;
}

MainLoop::Step MainLoop::EndPrompt() {
    console_.moveCursor(ScreenModel::kPromptRow, 1, call_site::kEndPromptCursor);
    console_.printText(Text{kEndOpening});
    console_.printText(fileName_);
    console_.printText(Text{kEndClosing});
    const Text answer = console_.readText(Text{kAnotherPrompt});
    if (answer == "Y" || answer == "y") {
        console_.clearScreen();
        return Step::FilePrompt;
    }
    return Step::Quit;
}

void MainLoop::Quit() {
    console_.setTextMode();
    console_.clearScreen();
    files_.endProgram();
}

}  // namespace vyne
