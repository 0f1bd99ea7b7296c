#pragma once
// The hotel program's icon, drawn in code from the splash picture's motif: the night-blue
// card with the moon and the hotel's lit blocks. The windows and the tray icon carry it.
#include <QIcon>
#include <QImage>

// The icon at one size (ABoyut x ABoyut pixels, transparent outside the rounded card).
QImage ProgramSimgesiResmi(int ABoyut);
// The icon in the sizes a desktop asks for (16 to 256 pixels), drawn when first asked for;
// with AOnceden drawn from now on a thread beside the caller (the start: an X screen asks
// the first window's creation for every size).
QIcon ProgramSimgesi(bool AOnceden = false);
