#pragma once
// The pictures of the program's image lists, drawn by the program itself: a pictogram (a
// guest, a bed, a calendar, a bank ...) in white on a rounded tile of the colour of its
// menu, and the folders of the shortcut bar's tree.
//
// The main form's lists hold them at the indexes the forms ask for: ImageList32 (32 pixels)
// the close picture 0, the shortcut picture 2, OK 3, cancel 4, the shortcut bar's folder 72,
// the SQL monitor's header 83, the shortcut bar's header 112, the tools 142 to 145 and the
// picture of a command without one of its own 602, and from 200 on one picture per item of
// the main menu, in menu order (each item's ImageIndex); ImageList16 (16 pixels) the closed
// and the open folder at 0 and 1 (the menu page's groups) and at 20 and 21 (the shortcut
// bar's tree). Every other index holds an empty picture.
#include <QColor>
#include <QPixmap>

class TImageList;
class TMainMenu;

namespace ProgramResimleri {

enum TSekil {
  rsBelge,
  rsKisi,
  rsKisiler,
  rsYatak,
  rsOda,
  rsTakvim,
  rsListe,
  rsRapor,
  rsPara,
  rsBanka,
  rsKart,
  rsCek,
  rsTransfer,
  rsFatura,
  rsAyar,
  rsVeritabani,
  rsNot,
  rsMesaj,
  rsYardim,
  rsBilgi,
  rsArama,
  rsWeb,
  rsSaat,
  rsHesapMakinesi,
  rsKutu,
  rsUyari,
  rsTamam,
  rsIptal,
  rsKapat,
  rsCikis,
  rsYildiz,
  rsAnahtar,
  rsTablo,
  rsDil,
  rsKlasor,
  rsKlasorAcik,
};

// The pictogram ASekil on a tile of colour ARenk, ABoyut pixels square (the folders are
// drawn without a tile, in their own colour).
QPixmap Resim(TSekil ASekil, const QColor &ARenk, int ABoyut);

// The first index of the commands' pictures in the 32-pixel list, and its size.
constexpr int KomutResimleriBasi = 200;
constexpr int ResimsizKomut = 602;

// Fills the main form's two lists (sizes set, every earlier picture gone) and gives every
// item of the menu but its lines its picture. The pictures are drawn when they are first
// asked for (the desktop menu, the shortcut bar or a form shows them), not here.
void Yukle(TImageList *AListe16, TImageList *AListe32, TMainMenu *AMenu);

} // namespace ProgramResimleri
