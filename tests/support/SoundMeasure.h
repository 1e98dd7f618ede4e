#pragma once
// Measures of recorded sound (interleaved stereo floats, as the mixer writes them): loudness in
// a frequency band, the strongest frequency in a range, and plain loudness. Each reads the left
// channel over a time span in seconds.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace test {

class SoundMeasure {
public:
    SoundMeasure(const std::vector<float>& stereo, int sampleRate)
        : samples_(stereo), rate_(sampleRate) {}

    double seconds() const { return static_cast<double>(samples_.size() / 2) / rate_; }

    double rms(double from, double to) const {
        double sum = 0;
        std::size_t n = 0;
        for (std::size_t i = index(from); i < index(to); ++i, ++n) sum += left(i) * left(i);
        return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
    }

    // RMS after a band-pass (fourth-order high-pass at `lowHz` and low-pass at `highHz`, each
    // two second-order stages); the filters run in from a tenth of a second before `from`.
    double bandRms(double from, double to, double lowHz, double highHz) const {
        Biquad stages[4] = {Biquad::highPass(lowHz, rate_), Biquad::highPass(lowHz, rate_),
                            Biquad::lowPass(highHz, rate_), Biquad::lowPass(highHz, rate_)};
        double sum = 0;
        std::size_t n = 0;
        const std::size_t start = index(from);
        for (std::size_t i = index(from - 0.1); i < index(to); ++i) {
            double y = left(i);
            for (Biquad& stage : stages) y = stage.run(y);
            if (i < start) continue;
            sum += y * y;
            ++n;
        }
        return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
    }

    // The frequency between `lowHz` and `highHz` (in steps of `stepHz`) with the most power
    // over the span, windowed so that a tone between steps does not smear far.
    double peakFrequency(double from, double to, double lowHz, double highHz,
                         double stepHz = 0.5) const {
        const std::size_t start = index(from), end = index(to);
        const double n = static_cast<double>(end - start);
        double best = lowHz, bestPower = -1;
        for (double f = lowHz; f <= highHz; f += stepHz) {
            const double w = 2 * std::numbers::pi * f / rate_;
            double s1 = 0, s2 = 0;  // Goertzel
            for (std::size_t i = start; i < end; ++i) {
                const double hann =
                    0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i - start) / n);
                const double s0 = left(i) * hann + 2 * std::cos(w) * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
            if (power > bestPower) {
                bestPower = power;
                best = f;
            }
        }
        return best;
    }

private:
    struct Biquad {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        static Biquad make(double hz, int rate, bool high) {
            const double w = 2 * std::numbers::pi * hz / rate, c = std::cos(w);
            const double alpha = std::sin(w) / std::numbers::sqrt2;  // Q = 1/√2
            const double a0 = 1 + alpha;
            const double b = high ? (1 + c) / 2 : (1 - c) / 2;
            return {b / a0, (high ? -(1 + c) : 1 - c) / a0, b / a0, -2 * c / a0, (1 - alpha) / a0};
        }
        static Biquad highPass(double hz, int rate) { return make(hz, rate, true); }
        static Biquad lowPass(double hz, int rate) { return make(hz, rate, false); }
        double run(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };

    std::size_t index(double t) const {
        const double frame = std::clamp(t, 0.0, seconds()) * rate_;
        return static_cast<std::size_t>(frame);
    }
    double left(std::size_t frame) const { return samples_[2 * frame]; }

    const std::vector<float>& samples_;
    int rate_;
};

}  // namespace test
