#pragma once
// An icon drawn in code: its sizes are drawn the first time something asks the icon for a
// picture, a size or its list of sizes (a desktop does when it shows a window; the
// offscreen platform and a window not yet shown never do), once for all copies of it.
#include <QIcon>
#include <QImage>
#include <QList>

#include <functional>

// The icon with a picture of each size in ASizes, ADraw(size) drawing the size x size one.
QIcon DrawnIcon(std::function<QImage(int)> ADraw, const QList<int> &ASizes);
