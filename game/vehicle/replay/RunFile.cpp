/*
 * Turns a run into the bytes of a run file and back. encode pushes each field through Writer,
 * which keeps a running checksum and stamps it after every record; decode pulls the same fields in
 * the same order through Reader, which recomputes that checksum and throws at the first record
 * that disagrees. Both sides also remember the last inputs, so a change to the order, width or
 * starting state on one side needs the same change on the other. replayRefusal is a separate
 * question, asked of a run already in memory: decode accepts a well-formed run from another build.
 */
#include "game/vehicle/replay/RunFile.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/BuildIdentity.h"

namespace game::RunFile {
namespace {

// Writer and Reader copy numbers as they lie in memory, so the byte order of the file is that of
// the machine.
static_assert(std::endian::native == std::endian::little, "run files are little-endian");

constexpr char magic[8] = {'S', 'S', 'L', 'P', 'R', 'U', 'N', '\0'};
constexpr char frameTag = 'F';
constexpr char checkpointTag = 'C';
constexpr char inputsTag = 'I';
constexpr char sameInputsTag = '=';
constexpr char endTag = 'E';
// Far beyond any level's length (a day at 1000 frames per second).
constexpr std::uint32_t mostFrames = 86'400'000;
// The fewest bytes a frame and a physics step take in the file: a frame's record and its
// inputs' ('=' and their checksums), a step's inputs. A count the file cannot hold is refused
// before anything is reserved for it, so a crafted header cannot ask for gigabytes.
constexpr std::size_t leastFrameBytes = (1 + 8 + 4 + 4) + (1 + 4);
constexpr std::size_t leastStepBytes = 1 + 4;

// Takes the hash so far and carries it on: hashing two pieces in turn gives the same result as
// hashing them joined. Writer can therefore hash field by field and Reader a whole record at once.
std::uint32_t fnv(std::uint32_t h, std::string_view bytes) {
    for (const char c : bytes) {
        // Without the cast a char of 0x80 or more could be sign-extended and flip the upper 24
        // bits of the hash as well.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}
// The standard 32-bit FNV offset basis; Writer and Reader must both start from it.
constexpr std::uint32_t fnvStart = 2166136261u;

class Writer {
public:
    // The type of the argument decides how many bytes are written, which is why encode casts ints,
    // enums and sizes to fixed-width types first.
    template <class T>
    void put(T value) {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        append({raw, sizeof(T)});
    }
    void putText(const std::string& text) {
        put(static_cast<std::uint16_t>(text.size()));
        append(text);
    }
    void putInputs(const DriverInputs& in) {
        // Unchanged inputs take 5 bytes with their checksum instead of 25. The test is bit for
        // bit, so '=' stands for exactly the same floats. The very first inputs can be '=' too,
        // when they equal a default DriverInputs (boost 1, the rest 0), because Reader starts from
        // the same default.
        if (in == last_) {
            put(sameInputsTag);
        } else {
            put(inputsTag);
            for (float v : {in.gas, in.brake, in.steer, in.handbrake, in.boost}) put(v);
        }
        last_ = in;
        endRecord();
    }
    // The checksum of everything before it.
    void endRecord() {
        char raw[4];
        std::memcpy(raw, &checksum_, 4);
        // Goes straight to out_, not through append, so that the checksum does not become part of
        // the checksums after it.
        out_.append(raw, 4);
    }
    // Moves the text out, so it must be the last call on a writer.
    std::string take() { return std::move(out_); }

private:
    void append(std::string_view bytes) {
        out_.append(bytes);
        checksum_ = fnv(checksum_, bytes);
    }
    std::string out_;
    std::uint32_t checksum_ = fnvStart;
    DriverInputs last_;
};

// Walks the bytes once from front to back. offset_ is the next unread byte, recordStart_ the first
// byte of the record being read, and checksum_ the hash of all the records already accepted. It
// holds a view of the bytes and a reference to the name, so both must outlive it.
class Reader {
public:
    Reader(std::string_view bytes, const std::string& name) : bytes_(bytes), name_(name) {}

    // Where the records being read belong, for messages.
    void at(std::string where) { where_ = std::move(where); }

    template <class T>
    T get() {
        const std::string_view raw = take(sizeof(T));
        T value;
        std::memcpy(&value, raw.data(), sizeof(T));
        return value;
    }
    double getFinite(const char* what) {
        const double v = get<double>();
        if (!std::isfinite(v)) fail(std::string(what) + " is not a finite number");
        return v;
    }
    float getFiniteFloat(const char* what) {
        const float v = get<float>();
        if (!std::isfinite(v)) fail(std::string(what) + " is not a finite number");
        return v;
    }
    std::string getText() {
        const auto length = get<std::uint16_t>();
        return std::string(take(length));
    }
    // Looks at the next record's kind without consuming it, so that the caller can choose how to
    // read it.
    char peekTag() {
        if (offset_ >= bytes_.size()) fail("the file ends early");
        return bytes_[offset_];
    }
    // The record's checksum is checked by endRecord, once the caller knows what it belongs to.
    DriverInputs getInputs() {
        const char tag = get<char>();
        if (tag == inputsTag) {
            // A braced list is evaluated left to right, so these five reads follow the order in
            // which putInputs wrote them.
            last_ = {getFiniteFloat("the gas input"), getFiniteFloat("the brake input"),
                     getFiniteFloat("the steering input"), getFiniteFloat("the handbrake input"),
                     getFiniteFloat("the boost input")};
        } else if (tag != sameInputsTag) {
            unexpected(tag, "driver inputs");
        }
        return last_;
    }
    // The kind of the record after this one's checksum.
    char tagAfterChecksum() const {
        // offset_ stands just past the inputs here, with their checksum still unread. Past the end
        // of the file the answer is '\0', which matches no tag; the reads that follow then report
        // the early end.
        const std::size_t at = offset_ + sizeof(std::uint32_t);
        return at < bytes_.size() ? bytes_[at] : '\0';
    }
    void expectTag(char tag, const char* what) {
        const char found = get<char>();
        if (found != tag) unexpected(found, what);
    }
    void endRecord() {
        // Has to be computed before the stored checksum is read, as that read moves offset_ past
        // the end of the record.
        const std::uint32_t expected =
            fnv(checksum_, bytes_.substr(recordStart_, offset_ - recordStart_));
        const auto stored = get<std::uint32_t>();
        if (stored != expected)
            fail("the record does not match its checksum (the file was changed or damaged)");
        checksum_ = expected;
        // The next record starts after the stored checksum, which keeps checksums out of the hash
        // just as Writer does.
        recordStart_ = offset_;
    }
    bool done() const { return offset_ == bytes_.size(); }

    [[noreturn]] void fail(const std::string& what) const {
        // Reads as file, place, problem, for example "<name>: frame 3, physics step 150: the file
        // ends early".
        throw RunFileError(name_ + ": " + (where_.empty() ? "" : where_ + ": ") + what);
    }

private:
    std::string_view take(std::size_t n) {
        // offset_ is at most the size, so the subtraction cannot wrap, whereas offset_ + n could
        // for a huge n.
        if (bytes_.size() - offset_ < n) fail("the file ends early");
        const std::string_view raw = bytes_.substr(offset_, n);
        offset_ += n;
        return raw;
    }
    [[noreturn]] void unexpected(char tag, const char* what) const {
        char shown[8];
        // The cast keeps a byte such as 0x80 at two hex digits; a negative char would print as
        // ffffff80.
        std::snprintf(shown, sizeof shown, "0x%02x", static_cast<unsigned char>(tag));
        fail(std::string("expected ") + what + ", found a record of kind " + shown);
    }

    std::string_view bytes_;
    const std::string& name_;
    std::string where_;
    std::size_t offset_ = 0;
    std::size_t recordStart_ = 0;
    std::uint32_t checksum_ = fnvStart;
    DriverInputs last_;
};

void putCheckpoint(Writer& w, char tag, const RunRecording::Checkpoint& c) {
    w.put(tag);
    // The end record leaves its step out: decode knows it from the number of steps it has read.
    if (tag == checkpointTag) w.put(c.step);
    w.put(c.carHash);
    w.put(c.scorerTotal);
    w.endRecord();
}

std::string frameAndStep(std::size_t frame, std::uint32_t step) {
    return "frame " + std::to_string(frame) + ", physics step " + std::to_string(step);
}

}  // namespace

// The frames' step counts must add up to the size of run.steps, and the checkpoints must be in
// ascending order of step. For frames of 2 and 1 steps the records are F, two step inputs, frame
// inputs, F, one step input, frame inputs, E, with checkpoints in between where they fall.
std::string encode(const RunRecording& run) {
    Writer w;
    for (char c : magic) w.put(c);
    w.put(version);
    w.putText(run.buildHash);
    w.putText(run.buildDescription);
    w.put(static_cast<std::int32_t>(run.level));
    w.put(static_cast<std::int32_t>(run.car));
    w.put(static_cast<std::int32_t>(run.wheel));
    w.put(run.fixedStep);
    w.put(run.startAccumulator);
    w.put(run.checkpointEvery);
    w.put(static_cast<std::uint8_t>(run.outcome));
    w.put(run.coins);
    w.put(run.points);
    w.put(static_cast<std::uint32_t>(run.frames.size()));
    w.put(static_cast<std::uint32_t>(run.steps.size()));
    w.put(static_cast<std::uint32_t>(run.checkpoints.size()));
    w.endRecord();

    std::uint32_t step = 0;
    std::size_t checkpoint = 0;
    for (const RunRecording::Frame& frame : run.frames) {
        w.put(frameTag);
        w.put(frame.unscaledDelta);
        w.put(frame.timeScale);
        w.endRecord();
        for (std::uint32_t i = 0; i < frame.steps; ++i, ++step) {
            // A checkpoint describes the car before the step's inputs act, so it is written ahead
            // of them. One whose step is not reached in order stops this and all later ones from
            // being written.
            if (checkpoint < run.checkpoints.size() && run.checkpoints[checkpoint].step == step)
                putCheckpoint(w, checkpointTag, run.checkpoints[checkpoint++]);
            // at() throws if the frames claim more steps than the run has inputs for.
            w.putInputs(run.steps.at(step));
        }
        w.putInputs(frame.inputs);
    }
    putCheckpoint(w, endTag, run.end);
    return w.take();
}

RunRecording decode(std::string_view bytes, const std::string& name) {
    Reader r(bytes, name);
    r.at("header");
    // The magic and the version come before the checksum test, so a foreign file or another format
    // version gets a message of its own instead of a checksum error.
    for (char c : magic) {
        if (r.get<char>() != c) r.fail("not a run recording");
    }
    if (const auto v = r.get<std::uint32_t>(); v != version)
        r.fail("version " + std::to_string(v) + ", this build reads version " +
               std::to_string(version));
    RunRecording run;
    run.buildHash = r.getText();
    run.buildDescription = r.getText();
    run.level = r.get<std::int32_t>();
    run.car = r.get<std::int32_t>();
    run.wheel = r.get<std::int32_t>();
    run.fixedStep = r.getFinite("the physics step");
    run.startAccumulator = r.getFinite("the start accumulator");
    run.checkpointEvery = r.get<std::uint32_t>();
    const auto outcome = r.get<std::uint8_t>();
    run.coins = r.get<std::int32_t>();
    run.points = r.getFiniteFloat("the points");
    const auto frames = r.get<std::uint32_t>();
    const auto steps = r.get<std::uint32_t>();
    const auto checkpoints = r.get<std::uint32_t>();
    r.endRecord();
    // Checked before the cast below, so the enum ends up holding one of its named values.
    if (outcome > static_cast<std::uint8_t>(RunRecording::Outcome::Failed))
        r.fail("outcome " + std::to_string(outcome) + " is none of unfinished, won, failed");
    run.outcome = static_cast<RunRecording::Outcome>(outcome);
    if (!(run.fixedStep > 0 && run.fixedStep <= 1)) r.fail("the physics step is out of range");
    // checkpointDue takes a remainder by this interval, and a remainder by 0 is undefined.
    if (run.checkpointEvery == 0) r.fail("the checkpoint interval is 0");
    // The order matters: once steps is known to be at most mostFrames, steps + 1 cannot wrap to 0.
    if (frames > mostFrames || steps > mostFrames || checkpoints > steps + 1)
        r.fail("the frame, step or checkpoint count is past what a run can hold");
    // A frame takes at least 22 bytes and a step 5, so a file of 2200 bytes may claim at most 100
    // frames and 440 steps. The checkpoint count is bounded through the steps by the test above.
    if (frames > bytes.size() / leastFrameBytes || steps > bytes.size() / leastStepBytes)
        r.fail("the frame or step count is more than the file can hold");
    run.frames.reserve(frames);
    run.steps.reserve(steps);
    run.checkpoints.reserve(checkpoints);

    // Counts on across frames; it is the index in run.steps of the step about to be read.
    std::uint32_t step = 0;
    while (r.peekTag() != endTag) {
        const std::size_t index = run.frames.size();
        r.at("frame " + std::to_string(index));
        // Tested before the frame is read, so the vector does not outgrow what was reserved for
        // it.
        if (index == frames) r.fail("more frames than the header counts");
        r.expectTag(frameTag, "a frame");
        RunRecording::Frame frame;
        frame.unscaledDelta = r.getFinite("the frame's delta");
        frame.timeScale = r.getFiniteFloat("the frame's time scale");
        r.endRecord();
        if (frame.unscaledDelta < 0 || frame.timeScale < 0) r.fail("a negative clock");
        // Each step's inputs, after its checkpoint when one is due, then the frame's inputs: the
        // last inputs before the next frame or the end.
        for (;;) {
            r.at(frameAndStep(index, step));
            bool checkpointRead = false;
            if (r.peekTag() == checkpointTag) {
                r.expectTag(checkpointTag, "a checkpoint");
                RunRecording::Checkpoint c;
                c.step = r.get<std::uint32_t>();
                c.carHash = r.get<std::uint64_t>();
                c.scorerTotal = r.get<float>();
                r.endRecord();
                // The stored step must equal the number of steps read so far: after 50 steps,
                // numbered 0 to 49, the checkpoint has to say 50.
                if (c.step != step) r.fail("a checkpoint of another step");
                run.checkpoints.push_back(c);
                checkpointRead = true;
            }
            const DriverInputs in = r.getInputs();
            const char next = r.tagAfterChecksum();
            if (next == frameTag || next == endTag) {
                // Set before the checksum is tested, so that a mismatch is reported against the
                // frame's update and not against a step.
                r.at("frame " + std::to_string(index) + ", its update");
                r.endRecord();
                if (checkpointRead) r.fail("a checkpoint with no physics step after it");
                frame.inputs = in;
                break;
            }
            r.endRecord();
            if (run.steps.size() == steps) r.fail("more physics steps than the header counts");
            run.steps.push_back(in);
            ++frame.steps;
            ++step;
        }
        run.frames.push_back(frame);
    }
    r.at("the end");
    r.expectTag(endTag, "the end");
    run.end.step = step;
    run.end.carHash = r.get<std::uint64_t>();
    run.end.scorerTotal = r.get<float>();
    r.endRecord();
    if (!r.done()) r.fail("bytes after the end of the run");
    // Surplus frames and steps were refused on the way, so for them this catches a shortfall; for
    // checkpoints it catches both.
    if (run.frames.size() != frames || run.steps.size() != steps ||
        run.checkpoints.size() != checkpoints)
        r.fail("the run holds other counts than the header says");
    return run;
}

std::string replayRefusal(const RunRecording& run, const std::string& name) {
    const engine::BuildIdentity& self = engine::buildIdentity();
    // The hash alone decides; the descriptions only make the message readable. An empty result
    // means the run can be replayed.
    if (run.buildHash == self.hash) return {};
    return name + ": recorded by build " + run.buildHash + " (" + run.buildDescription +
           "); this is build " + self.hash + " (" + self.description +
           "), and a run replays exactly only on the build that recorded it";
}

}  // namespace game::RunFile
