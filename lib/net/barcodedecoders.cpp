#include "net/barcodedecoders.h"

#include <cstdlib>

namespace {

constexpr int kShortCodeBars = 17;
constexpr int kLongCodeBars = 26;

// Number of bar-and-space pairs from the bar at start whose width stays within
// a tenth of the pitch. Pairs that would run past the end are not counted.
int pairsAtPitch(int n, const int *runs, int start, int pitch)
{
    int pairs = 0;
    while (pairs < kLongCodeBars) {
        const int bar = start + 2 * pairs;
        if (bar + 1 >= n || runs[bar] <= 0 || runs[bar + 1] >= 0)
            break;
        const int width = runs[bar] - runs[bar + 1];
        if (!(width > 0.9 * pitch && width < 1.1 * pitch))
            break;
        ++pairs;
    }
    return pairs;
}

int barsValue(const int *runs, int start, int firstBar, int lastBar, int threshold)
{
    int value = 0;
    for (int bar = firstBar; bar <= lastBar; ++bar)
        value = (value << 1) | (runs[start + 2 * bar] > threshold ? 1 : 0);
    return value;
}

const char kCode39Characters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// Nine elements each (bar, space, ... bar), the first the most significant bit, 1 for wide.
const int kCode39Patterns[] = {
    0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025, 0x124, 0x064, // 0-9
    0x109, 0x049, 0x148, 0x019, 0x118, 0x058, 0x00D, 0x10C, 0x04C, 0x01C, // A-J
    0x103, 0x043, 0x142, 0x013, 0x112, 0x052, 0x007, 0x106, 0x046, 0x016, // K-T
    0x181, 0x0C1, 0x1C0, 0x091, 0x190, 0x0D0,                             // U-Z
    0x085, 0x184, 0x0C4, 0x0A8, 0x0A2, 0x08A, 0x02A,                      // - . space $ / + %
};
constexpr int kCode39Count = sizeof(kCode39Patterns) / sizeof(kCode39Patterns[0]);
constexpr int kCode39Star = 0x094;

int code39Pattern(const int *runs, int start, int threshold)
{
    int pattern = 0;
    for (int k = 0; k < 9; ++k)
        pattern = (pattern << 1) | (std::abs(runs[start + k]) > threshold ? 1 : 0);
    return pattern;
}

int code39Value(int pattern)
{
    for (int value = 0; value < kCode39Count; ++value) {
        if (kCode39Patterns[value] == pattern)
            return value;
    }
    return -1;
}

} // namespace

QString decodePitchBarcode(int n, const int *runs)
{
    if (!runs || n <= 0)
        return QString();
    long long total = 0;
    for (int i = 0; i < n; ++i)
        total += std::abs(runs[i]);

    long long running = 0;
    for (int i = 0; i < n - 33; ++i) {
        running += std::abs(runs[i]);
        if (runs[i] <= 0)
            continue;
        // A code starts within the first fifth of the line.
        if (running > total / 5)
            return QString();
        const int pitch = runs[i] - runs[i + 1];
        // A bar that continues a row of bars at its pitch is inside a code, not
        // at its start: reading from there would give the numbers of a damaged
        // code's remainder.
        if (i >= 2 && pairsAtPitch(n, runs, i - 2, pitch) > 0)
            continue;
        int count = 2 * pairsAtPitch(n, runs, i, pitch);
        // The last bar is followed by the quiet zone, not by a space of the pitch.
        if (count == 32)
            count = 34;
        else if (count == 50)
            count = 52;
        if (count != 34 && count != 52)
            continue;
        const int bars = count / 2;
        const int lastBar = i + 2 * (bars - 1);
        if (lastBar >= n || runs[lastBar] <= 0)
            continue;

        const int threshold = pitch / 3;
        const int first = barsValue(runs, i, 0, 7, threshold);
        const int second = barsValue(runs, i, 8, 16, threshold);
        if (bars == kShortCodeBars)
            return QStringLiteral("%1 %2").arg(first).arg(second);
        const int third = barsValue(runs, i, 17, 25, threshold);
        return QStringLiteral("%1 %2 %3").arg(first).arg(second).arg(third);
    }
    return QString();
}

QString decodeCode39(int n, const int *runs, bool withCheckCharacter)
{
    if (!runs)
        return QString();
    for (int i = 0; i < n - 9; ++i) {
        if (runs[i] <= 0)
            continue;
        int sum = 0;
        for (int k = 0; k < 9; ++k)
            sum += std::abs(runs[i + k]);
        const int threshold = sum / 9 * 12 / 10;
        if (code39Pattern(runs, i, threshold) != kCode39Star)
            continue;

        QString result(QLatin1String(""));
        int valueSum = 0;
        int lastValue = -1;
        for (int start = i + 10; start + 9 <= n; start += 10) {
            const int pattern = code39Pattern(runs, start, threshold);
            if (pattern == kCode39Star) {
                if (!withCheckCharacter)
                    return result;
                if (lastValue < 0 || lastValue != (valueSum - lastValue) % 43)
                    return QString();
                result.chop(1);
                return result;
            }
            const int value = code39Value(pattern);
            if (value < 0)
                break;
            result.append(QLatin1Char(kCode39Characters[value]));
            valueSum += value;
            lastValue = value;
        }
    }
    return QString();
}
