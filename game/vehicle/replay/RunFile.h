#pragma once
// The binary form of a run recording (little-endian):
//
//   header   "SSLPRUN" 0, version u32, build hash and description (u16 length + bytes each),
//            level i32, car i32, wheel i32, fixed step f64, start accumulator f64, checkpoint
//            interval u32, outcome u8, coins i32, points f32, frame, step and checkpoint counts u32
//   records  in the order of the run: for every frame 'F' (unscaled delta f64, time scale f32),
//            then for each of its physics steps a checkpoint 'C' when one is due (step u32, car
//            hash u64, scorer total f32) and the step's inputs, then the frame's inputs; inputs
//            are 'I' with five f32 (gas, brake, steer, handbrake, boost), or '=' for the same as
//            the inputs written last; at the end 'E' (car hash u64, scorer total f32)
//
// The header and every record are followed by a u32 checksum: FNV-1a over every byte of the
// file before it (checksums left out). An edited or damaged file is refused naming the first
// record that does not match: the frame or physics step it belongs to.
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/vehicle/replay/RunRecording.h"

namespace game {

class RunFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace RunFile {

inline constexpr std::uint32_t version = 1;

std::string encode(const RunRecording& run);
// `name` goes at the head of every message. Throws RunFileError saying what is wrong and where.
RunRecording decode(std::string_view bytes, const std::string& name);
// Why this build cannot replay `run` exactly, or nothing when it can.
std::string replayRefusal(const RunRecording& run, const std::string& name);

}  // namespace RunFile

}  // namespace game
