// Writing and reading recordings, every line checked on the way in.
#include "bot/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <sstream>
#include <unordered_set>

#include "platform/core/float_text.h"

namespace iron {

namespace {

// These two form the first line that write puts out, and read asks for both before anything else.
// A change to the line format that older text would not fit needs a new version number, since read
// accepts only this exact one.
constexpr const char* kMagic = "ironshift-recording";
constexpr int kVersion = 1;
// Counted without the line feed, though a carriage return before it counts. A line of exactly 4096
// characters still passes; the 4097th stops the reading.
constexpr size_t kLongestLine = 4096;
constexpr size_t kMostActions = 10'000'000;

// The buffer is not null-terminated, so the string is built from the end that floatToChars
// returns. If the conversion fails, "0" is written, which keeps the number of values on the line
// right for Reader::action.
std::string number(float v) {
    char buf[32];
    auto [end, ec] = floatToChars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : "0";
}

// Runs of white space count as one gap, so a blank line gives an empty list. Callers must test for
// that before they touch the first word.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A name must survive being split by words, so it is 1 to 200 printable ASCII characters with no
// space and no '#'. Letters outside ASCII are refused. Both write and the reading side use this
// test, so a label that is written can also be read.
bool isName(const std::string& s) {
    if (s.empty() || s.size() > 200) return false;
    for (unsigned char c : s)
        if (c <= ' ' || c >= 127 || c == '#') return false;
    return true;
}

// The number must take up the whole text: "12" passes, while "12x" stops at the x and fails.
// Values that do not fit T fail too, as does a minus sign when T is unsigned, so nothing wraps
// around.
template <class T>
bool whole(const std::string& text, T& into) {
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, into);
    return !text.empty() && ec == std::errc{} && stop == end;
}

// The finite test matters to realIn: a NaN is neither below the low bound nor above the high one,
// so it would pass the range check there.
bool real(const std::string& text, float& into) {
    const char* end = text.data() + text.size();
    auto [stop, ec] = floatFromChars(text.data(), end, into);
    return !text.empty() && ec == std::errc{} && stop == end && std::isfinite(into);
}

/// Hands out the lines of a recording one at a time, never holding more than one line of
/// it: a line longer than the longest allowed, or more text than a recording may have, stops
/// the reading there rather than filling the memory (a device like /dev/zero never ends).
class LineSource {
  public:
    // Characters are taken straight from the stream's buffer, so the stream must outlive this
    // object and its end-of-file flag is not set by the reading. A stream without a buffer reads
    // as empty text.
    explicit LineSource(std::istream& from) : buffer_(from.rdbuf()) {}

    /// The next line, without its line end, in `line`; false at the end of the text or when
    /// a limit was passed (then `problem` says which).
    bool next(std::string& line) {
        line.clear();
        // A passed limit is final: every later call returns false too, so the reading cannot
        // resume in the middle of an overlong line.
        if (!buffer_ || !problem_.empty()) return false;
        for (;;) {
            const int c = buffer_->sbumpc();
            // A last line without a line feed is still handed out; the call after it finds nothing
            // and returns false.
            if (c == std::char_traits<char>::eof()) return !line.empty();
            // Line ends count as well. Text of exactly the largest size passes, which agrees with
            // the size check in readFile.
            if (++read_ > kLargestRecording) {
                problem_ =
                    "the recording is larger than " + std::to_string(kLargestRecording) + " bytes";
                return false;
            }
            if (c == '\n') return true;
            if (line.size() == kLongestLine) {
                problem_ =
                    "the line is longer than " + std::to_string(kLongestLine) + " characters";
                return false;
            }
            line.push_back(char(c));
        }
    }
    /// Why the reading stopped early; empty when the text simply ended.
    const std::string& problem() const { return problem_; }

  private:
    std::streambuf* buffer_;
    size_t read_ = 0;
    std::string problem_;
};

// Turns the words of a single line into values and words the complaint when they do not fit. It
// knows nothing of the order of lines, which Recording::read keeps. On failure the target may be
// half filled, so the caller must drop it.
class Reader {
  public:
    explicit Reader(std::string& error) : error_(error) {}

    // The result is always false, so a check can report and leave in one return statement.
    bool fail(size_t line, const std::string& message) {
        error_ = std::to_string(line) + ": " + message;
        return false;
    }

    /// `w[at]` as a float within [lo, hi].
    bool realIn(size_t line, const std::vector<std::string>& w, size_t at, float lo, float hi,
                float& into, const char* what) {
        // Both bounds are allowed. The index is not checked here, so the caller must have counted
        // the words first. A throttle of "1.5" against -1 to 1 parses, but is then refused as
        // above the high bound.
        if (!real(w[at], into) || into < lo || into > hi)
            return fail(line, std::string(what) + " must be a number from " + number(lo) + " to " +
                                  number(hi) + ", not \"" + w[at] + "\"");
        return true;
    }

    bool action(size_t line, const std::vector<std::string>& w, RecordedAction& a) {
        // Lines that start with no known keyword end up here, so a misspelled keyword is reported
        // by this message too.
        if (!whole(w[0], a.frame) || a.frame < 0 || a.frame > kMaxRecordedFrames)
            return fail(line, "expected a frame number from 0 to " +
                                  std::to_string(kMaxRecordedFrames) + " or a keyword, not \"" +
                                  w[0] + "\"");
        if (w.size() < 2) return fail(line, "frame " + w[0] + " has no action");
        const std::string& kind = w[1];
        // Counts the values after the frame and the kind. The subtraction cannot wrap, because
        // lines of fewer than two words were refused above. "12 press 100 200 Fire" has five
        // words, so three values, which fits the 2 to 3 of a press.
        auto count = [&](size_t lo, size_t hi) {
            if (w.size() - 2 >= lo && w.size() - 2 <= hi) return true;
            return fail(line, "\"" + kind + "\" takes " + std::to_string(lo) +
                                  (lo == hi ? "" : " or " + std::to_string(hi)) + " values, not " +
                                  std::to_string(w.size() - 2));
        };
        BotAction& b = a.action;
        if (kind == "press") {
            if (!count(2, 3)) return false;
            b.kind = BotAction::Kind::Press;
            if (!realIn(line, w, 2, -100000, 100000, b.point.x, "a press's x") ||
                !realIn(line, w, 3, -100000, 100000, b.point.y, "a press's y"))
                return false;
            if (w.size() == 5) {
                if (!isName(w[4])) return fail(line, "a press's label must be one word");
                b.label = w[4];
            }
        } else if (kind == "stick" || kind == "look") {
            if (!count(2, 2)) return false;
            b.kind = kind == "stick" ? BotAction::Kind::Stick : BotAction::Kind::Look;
            if (!realIn(line, w, 2, -1, 1, b.point.x, "x") ||
                !realIn(line, w, 3, -1, 1, b.point.y, "y"))
                return false;
        } else if (kind == "release") {
            if (!count(0, 0)) return false;
            b.kind = BotAction::Kind::Release;
        } else if (kind == "drive") {
            if (!count(3, 3)) return false;
            b.kind = BotAction::Kind::Drive;
            if (!realIn(line, w, 2, -1, 1, b.throttle, "the throttle") ||
                !realIn(line, w, 3, -1, 1, b.steering, "the steering") ||
                !realIn(line, w, 4, 0, 1, b.brake, "the brake"))
                return false;
        } else {
            return fail(line,
                        "unknown action \"" + kind + "\" (press, stick, release, look, drive)");
        }
        return true;
    }

    bool run(size_t line, const std::vector<std::string>& w, Recording& r) {
        // The word count is tested first, which makes the fixed indexes after it valid: names
        // stand at the odd places, their values at the even ones.
        if (w.size() != 11 || w[1] != "mode" || w[3] != "level" || w[5] != "vehicle" ||
            w[7] != "seed" || w[9] != "from" || (w[10] != "menu" && w[10] != "battle"))
            return fail(line, "expected \"run mode M level L vehicle V seed S from menu|battle\"");
        r.fromMenu = w[10] == "menu";
        if (!whole(w[2], r.mode) || r.mode < 1 || r.mode > 3)
            return fail(line, "the mode must be 1, 2 or 3");
        if (!whole(w[4], r.level) || r.level < 1 || r.level > 1000)
            return fail(line, "the level must be a whole number from 1 to 1000");
        if (!whole(w[6], r.vehicle) || r.vehicle < 0 || r.vehicle > 1000)
            return fail(line, "the vehicle must be a whole number from 0 to 1000");
        if (!whole(w[8], r.seed)) return fail(line, "the seed must be a whole number from 0 up");
        return true;
    }

  private:
    std::string& error_;
};

}  // namespace

// Puts the lines in the order read insists on: heading, run, store, actions, end. Nothing is
// checked here, so the frames must already be in order and the values within Reader's ranges, or
// the text will be refused when read.
void Recording::write(std::ostream& to) const {
    to << kMagic << ' ' << kVersion << '\n';
    to << "run mode " << mode << " level " << level << " vehicle " << vehicle << " seed " << seed
       << " from " << (fromMenu ? "menu" : "battle") << '\n';
    for (const PrefsEntry& e : store) to << "store " << e.key << ' ' << e.value << '\n';
    for (const RecordedAction& r : actions) {
        const BotAction& a = r.action;
        // The name must be one of the words Reader::action compares against; a new kind needs a
        // branch there and a case here.
        to << r.frame << ' ' << actionKindName(a.kind);
        switch (a.kind) {
            case BotAction::Kind::Press:
                to << ' ' << number(a.point.x) << ' ' << number(a.point.y);
                // A label that is not one word is left out. "Next Level" would split in two and
                // give the press four values, and the reader would refuse the line.
                if (isName(a.label)) to << ' ' << a.label;
                break;
            case BotAction::Kind::Stick:
            case BotAction::Kind::Look:
                to << ' ' << number(a.point.x) << ' ' << number(a.point.y);
                break;
            case BotAction::Kind::Release:
                break;
            case BotAction::Kind::Drive:
                to << ' ' << number(a.throttle) << ' ' << number(a.steering) << ' '
                   << number(a.brake);
                break;
        }
        to << '\n';
    }
    to << "end " << frames << '\n';
}

// Works line by line: skip blanks and comments, then let the three flags decide what may come
// next, then hand the words to Reader. The first problem ends the reading with nothing returned,
// so a caller never sees a half-read recording.
std::optional<Recording> Recording::read(std::istream& from, std::string& error) {
    Reader reader(error);
    Recording r;
    bool sawMagic = false, sawRun = false, sawEnd = false;
    size_t lineNo = 0;
    std::string line;
    int lastFrame = 0;
    LineSource lines(from);
    std::unordered_set<std::string> storedKeys;
    while (lines.next(line)) {
        // Blank and comment lines are counted too, so the number in a message matches the line in
        // a text editor.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w = words(line);
        if (w.empty() || w[0].front() == '#') continue;
        // Tested after the skip above, so blank lines and comments may still follow the end line.
        if (sawEnd) {
            reader.fail(lineNo, "nothing may follow the \"end\" line");
            return std::nullopt;
        }
        if (!sawMagic) {
            int version = 0;
            if (w.size() != 2 || w[0] != kMagic || !whole(w[1], version)) {
                reader.fail(lineNo, "not an ironshift recording (it must start with \"" +
                                        std::string(kMagic) + " " + std::to_string(kVersion) +
                                        "\")");
                return std::nullopt;
            }
            // Kept apart from the check above, so that a recording of another version gets its own
            // message.
            if (version != kVersion) {
                reader.fail(lineNo, "a recording of version " + w[1] +
                                        "; this game reads version " + std::to_string(kVersion));
                return std::nullopt;
            }
            sawMagic = true;
            continue;
        }
        if (w[0] == "run") {
            if (sawRun) {
                reader.fail(lineNo, "a second \"run\" line");
                return std::nullopt;
            }
            if (!reader.run(lineNo, w, r)) return std::nullopt;
            sawRun = true;
            continue;
        }
        if (!sawRun) {
            reader.fail(lineNo, "the \"run\" line must come before anything else");
            return std::nullopt;
        }
        if (w[0] == "store") {
            PrefsEntry e;
            if (w.size() != 3 || !isName(w[1]) || !whole(w[2], e.value)) {
                reader.fail(lineNo, "expected \"store KEY VALUE\" with a 32-bit whole number");
                return std::nullopt;
            }
            if (!r.actions.empty()) {
                reader.fail(lineNo, "\"store\" lines must come before the actions");
                return std::nullopt;
            }
            if (!storedKeys.insert(w[1]).second) {
                reader.fail(lineNo, "the key " + w[1] + " is stored twice");
                return std::nullopt;
            }
            e.key = w[1];
            r.store.push_back(e);
            continue;
        }
        if (w[0] == "end") {
            // The end may share the last action's frame: after an action in frame 120, "end 120"
            // is accepted and "end 119" is not. Without actions, anything from 0 up will do.
            if (w.size() != 2 || !whole(w[1], r.frames) || r.frames < lastFrame ||
                r.frames > kMaxRecordedFrames) {
                reader.fail(lineNo, "expected \"end FRAMES\", at or after the last action's frame");
                return std::nullopt;
            }
            sawEnd = true;
            continue;
        }
        RecordedAction a;
        if (!reader.action(lineNo, w, a)) return std::nullopt;
        // Equal frames are allowed: several actions may belong to one frame, and they keep the
        // order of the text, in which ReplayInput applies them.
        if (a.frame < lastFrame) {
            reader.fail(lineNo, "frame " + std::to_string(a.frame) + " comes after frame " +
                                    std::to_string(lastFrame) + "; frames never go back");
            return std::nullopt;
        }
        if (r.actions.size() >= kMostActions) {
            reader.fail(lineNo, "more than " + std::to_string(kMostActions) + " actions");
            return std::nullopt;
        }
        lastFrame = a.frame;
        r.actions.push_back(std::move(a));
    }
    // Must come before the checks for missing lines, or text stopped at a limit would be reported
    // as lacking its end line. The refused line was never counted, hence the added one.
    if (!lines.problem().empty()) {
        reader.fail(lineNo + 1, lines.problem());
        return std::nullopt;
    }
    if (!sawMagic) {
        error = "1: the file is empty; a recording starts with \"" + std::string(kMagic) + " 1\"";
        return std::nullopt;
    }
    if (!sawRun) {
        reader.fail(lineNo + 1, "the \"run\" line is missing");
        return std::nullopt;
    }
    if (!sawEnd) {
        reader.fail(lineNo + 1, "the \"end\" line is missing: the recording was cut short");
        return std::nullopt;
    }
    // The text may list the keys in any order; sorting gives the order the store field promises.
    // Keys are unique by now, so there are no ties.
    std::sort(r.store.begin(), r.store.end(),
              [](const PrefsEntry& a, const PrefsEntry& b) { return a.key < b.key; });
    return r;
}

std::optional<Recording> Recording::readFile(const std::string& path, std::string& error) {
    // Not blocking: opening a FIFO would otherwise wait for a writer that never comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot be opened";
        return std::nullopt;
    }
    struct stat st {};
    std::string text;
    // The open descriptor is examined rather than the path, so the file checked is the file read,
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
    } else if (uint64_t(st.st_size) > kLargestRecording) {
        error = "larger than a recording may be (" + std::to_string(kLargestRecording) + " bytes)";
    } else {
        text.resize(size_t(st.st_size));
        size_t got = 0;
        // The file may still grow or shrink while it is read; it is read as far as it went.
        while (got < text.size()) {
            // A single call may return fewer bytes than asked for, so it is repeated. An
            // interrupted call is tried again, while the end of the file or another error ends the
            // loop.
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += size_t(n);
        }
        // Cuts off the zero bytes that the first resize put where nothing was read. If the cut
        // lost the end line, read refuses the text.
        text.resize(got);
    }
    ::close(fd);
    // The text in error is the only sign of a refusal above, so callers must pass it in empty.
    if (!error.empty()) return std::nullopt;
    std::istringstream in(std::move(text));
    return read(in, error);
}

}  // namespace iron
