#pragma once

#include <QString>

// Decoders of the barcodes that form pages carry. Both read the run widths of
// one line sampled across a page image: a positive number is the width of a
// dark run (a bar), a negative one minus the width of a light run (a space).
// Both give a null text when they find no code.

// The system's own pitch code: 17 or 26 narrow or wide bars at one pitch, read
// as two or three numbers ("254 3" or "254 3 12").
QString decodePitchBarcode(int n, const int *runs);

// Code 39 between "*" start and stop characters, optionally with the modulo-43
// check character, which is checked and removed.
QString decodeCode39(int n, const int *runs, bool withCheckCharacter);
