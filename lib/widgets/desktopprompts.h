#pragma once

// Makes a desktop program ask its user where a console program answers by
// itself: the wait cursor during server waits, the confirmation dialog for a
// server certificate that fails verification, and the prompt after a minute
// of waiting. Called once from main() after the QApplication exists.
void installDesktopPrompts();
