#pragma once
// Tanitor's icon, drawn in code: an identity card on the blue of the main form's header.
// The windows and the tray icon carry it.
#include <QIcon>
#include <QImage>

namespace Tanitor {

// The icon at one size (ABoyut x ABoyut pixels, transparent outside the rounded square).
QImage ProgramSimgesiResmi(int ABoyut);
// The icon in the sizes a desktop asks for (16 to 256 pixels), drawn when first asked for.
QIcon ProgramSimgesi();

} // namespace Tanitor
