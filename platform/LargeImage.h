#pragma once

// Pictures of the drawing view whose pixels live in large storage
// (platform/LargeBlock.h): a view of 1920 x 1080 is 8 MB, which faults in
// 2 MB at a time where the system gives huge pages instead of 4 KB at a
// time. A picture that is refreshed again and again (the view's back
// buffer) keeps its pixels and is only written over.

#include <QImage>
#include <QSize>

// An uninitialised image of the size and format with its pixels in large
// storage; a plain image when that storage cannot be had.
QImage LargeImage(QSize size, QImage::Format format);

// `target` becomes a copy of `picture`: its own pixels are written over when
// it has the picture's size and format, else it becomes a new large image.
void CopyIntoLargeImage(QImage& target, const QImage& picture);
