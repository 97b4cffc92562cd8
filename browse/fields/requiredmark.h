#pragma once

class QPainter;

// The red asterisk of a required field: three crossing strokes in a square of the size.
void drawRequiredMark(QPainter *painter, int x, int y, int size);

// A percentage of a width, truncated, at least 20.
int percentWidth(int width, int percent);
