#pragma once

// A drop of files on a window of the program, as a file manager makes one:
// by the X drag-and-drop protocol (XDND, version 5), with the test as the
// drag's source on an X connection of its own. The source owns the
// selection XdndSelection, tells the window that a drag of "text/uri-list"
// enters it, moves over a point of it, waits for the window to take the
// drag, drops, gives the files' URIs when the program asks for them and
// waits until the program says it has finished with the drop. Every wait is
// bounded and tells its failure.

#include <QPoint>

#include <filesystem>
#include <vector>

namespace smoke {

class TChild;

// Drops the files (as "file:" URIs) on `target`, a top-level window of the
// program, over the point of the screen: 0 once the program has taken the
// drop and finished with it, else the failure told.
[[nodiscard]] int DropFiles(TChild& program, unsigned long target, QPoint screen_point,
              const std::vector<std::filesystem::path>& files);

} // namespace smoke
