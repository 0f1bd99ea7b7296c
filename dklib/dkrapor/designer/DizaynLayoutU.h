#pragma once
// The geometry of report components on the design surface and the commands that arrange
// the selected ones (alignment bar, nudging, order, automatic character numbers).
//
// A band-report control's place is in pixels of its parent (a band, or the page for a
// page without bands); a stored Size (millimetres) is kept equal at 96 dpi, as the run
// engine reads Size. Text-report controls and bands are in character cells and lines.
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

class TDkrpComponent;

namespace DizaynLayout {

// Pixels per millimetre of the surface (96 dpi).
constexpr double PxPerMm = 96.0 / 25.4;

// The place of a component in its parent: the pixel properties when stored, else the
// stored Size converted to pixels (text components: their cells).
QRect Rect(const TDkrpComponent *AComponent);
// Writes the place: the pixel properties, and Size in millimetres for components with a
// Size.
void SetRect(TDkrpComponent *AComponent, const QRect &ARect);
// A band-report control's place in millimetres (its Size), and writing it: Size exactly,
// the pixel properties rounded.
QRectF RectMm(const TDkrpComponent *AComponent);
void SetRectMm(TDkrpComponent *AComponent, const QRectF &ARect);
// Whether the component has a place in millimetres (a band-report control or band).
bool HasMmPlace(const TDkrpComponent *AComponent);
// The printable area of a control's band (the band's width, the page's printable width,
// and its height), in millimetres from the band's top left; empty when it lies in none.
QRectF PrintableOf(const TDkrpComponent *AComponent);
// The width and height of a component's parent in the component's own units.
QSize ParentSize(const TDkrpComponent *AComponent);

// The commands of the alignment bar in its order.
enum TDzAlign {
  dzLefts,        // "Sol tarafa hizala"
  dzHCentres,     // "Yatay olarak hizala"
  dzHCentreInParent, // "Yatay olarak ortala"
  dzHSpace,       // "Yatay olarak eşit aralık ver"
  dzRights,       // "Sağ tarafa hizala"
  dzSameWidth,    // "Aynı genişliği ver"
  dzTops,         // "Üst tarafa hizala"
  dzVCentres,     // "Dikey olarak hizala"
  dzVCentreInParent, // "Dikey olarak ortala"
  dzVSpace,       // "Dikey olarak eşit boşluk ver"
  dzBottoms,      // "Alt tarafa hizala"
  dzSameHeight    // "Aynı yüksekliği ver"
};
// Applies a command to the targets in selection order; false when there are too few
// targets (nothing changed).
bool Align(const QList<TDkrpComponent *> &ATargets, TDzAlign ACommand);
// Moves (ASize false) or resizes (true) every target by ADx, ADy.
void Nudge(const QList<TDkrpComponent *> &ATargets, int ADx, int ADy, bool ASize);
// "Otomatik Karakter No": the k-th target's Tag := k (k from 1); false with fewer than two.
bool AutoCharacterNumbers(const QList<TDkrpComponent *> &ATargets);
// "Öne Getir" / "Arkaya Gönder": the component to the end / start of its owner's list.
void BringToFront(TDkrpComponent *AComponent);
void SendToBack(TDkrpComponent *AComponent);

} // namespace DizaynLayout
