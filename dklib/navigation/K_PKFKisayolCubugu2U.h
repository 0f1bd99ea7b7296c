#pragma once
// The shortcut bar ("Kısayol Çubuğu"): the whole main menu as a tree on the left and, on the
// right, the contents of the chosen branch as large icons with the user's favourites
// ("Sık Kullanılanlar") and quick-access commands. A search box above the tree finds
// commands by words, by initials or by pieces joined with "*".
//
// The search rules are plain functions so that the bar and its checks share them.
#include <QList>
#include <QString>
#include <QStringList>

namespace K_PKFKisayolCubugu2U {

// The initials of a node text: the first character of every word; "&", "(", ")", "*", "-",
// "/", "?" and "_" at a word start leave the next character to be the initial.
QString KisaltmaOlustur(const QString &ANodeText);
// The search form of a text: upper case in the Turkish way, every blank and "&" removed.
QString AramaMetniDuzenle(const QString &AText);
// The commands a search text finds, in menu order, at most ALimit of them. The candidates are
// the search forms of the menu lines and of their initials (line for line). A command is
// found when the search form of the text occurs in either; a text holding "*" also finds it
// when every non-empty piece between the "*" occurs in the menu line (in any order).
QList<int> MenudeAra(const QStringList &AMenuFormlari, const QStringList &AKisaltmaFormlari, const QString &AText,
                     int ALimit = 48);

} // namespace K_PKFKisayolCubugu2U

// ---------------------------------------------------------------------------------------
// The bar itself: an MDI child bound to the main menu of the shortcut service. Every tree
// node and icon refers to a menu item of that menu and runs it through its click handler;
// hidden items are never shown. Per user it keeps "SkKullanilanlar.ini" (favourites: lines
// "<item>=<top-level item>" or "<item>=Root") and "MenuAyar.ini" (TIKTURU, SIRATUR).
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/Forms.h"

#include <QImage>
#include <QPixmap>

class TDKFormHeader;
class TDkProjeKisayolForm;
class TDkSplitter;
class TDkStorage;
class TEasyListview;
class TImage;
class TImageList;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TTimer;
class TTreeNode;
class TTreeView;
class TsComboEdit;

class TK_PKFKisayolCubugu2F : public TForm {
  Q_OBJECT
public:
  explicit TK_PKFKisayolCubugu2F(TComponent *AOwner = nullptr);
  ~TK_PKFKisayolCubugu2F() override;
  QString ClassName() const override { return QStringLiteral("TK_PKFKisayolCubugu2F"); }

  TPanel *PanelBase = nullptr;
  TDKFormHeader *DKFormHeader1 = nullptr;
  TPanel *PanelSol = nullptr;
  TPanel *PanelPanelSolUst = nullptr;
  TsComboEdit *EditArama = nullptr;
  TTreeView *TreeView1 = nullptr;
  TDkSplitter *Splitter1 = nullptr;
  TPanel *sPanel1 = nullptr;
  TEasyListview *EasyListview1 = nullptr;
  TImage *ImageLogo = nullptr;
  TPopupMenu *PopupMenuEL = nullptr;
  TMenuItem *HizliErisim = nullptr, *SkEkle = nullptr, *PopupTire = nullptr, *SkCikar = nullptr,
            *PopupTire2 = nullptr, *TekTiklama = nullptr, *CiftTiklama = nullptr, *PopupTire3 = nullptr,
            *SoldanSaga = nullptr, *YukaAsagi = nullptr;
  TDkStorage *FSAyar = nullptr;
  TTimer *TimerMenuArama = nullptr;
  TTimer *Timer1 = nullptr;
  TImageList *ImageLIST16 = nullptr;
  TImageList *ImageLIST16x = nullptr;
  TImageList *ImageLIST27 = nullptr;

  // The shortcut service of the main form ("DkPKF"), when there is one.
  TComponentRef<TDkProjeKisayolForm> DkPKF1{this};
  // The favourites file in memory and its path.
  QStringList SkKulList;
  QString SkListFileName;
  // One line per command of the tree ("<node text> - (<top-level caption>)"), its initials
  // and its menu item, line for line.
  QStringList SMenuList;
  QStringList SMenuListKisaltma;
  QList<TMenuItem *> SMenuItems;
  // The search forms of both lists, made with the tree (a search only scans them).
  QStringList SMenuAramaFormu, SKisaltmaAramaFormu;
  QList<TTreeNode *> NodeList;
  QString ProgramAdi;
  TMenuItem *SelectedMenuItem = nullptr;
  QImage PhotoImg;
  int Opacity = 0;
  bool AnimStart = false, MDown = false, TimerIslemDurum = false, NotTreeViewEndUpdate = false;
  int MenuItem_NoneImageIndex = 602;
  int MenuItem_FoldoerIconIndex = 601;

  // The menu's images for the icon view, the tree's root caption, the tree's picture set
  // (ZenVrs9: the alternative one); builds the tree and shows the form.
  void SetComponent(TImageList *AImageList, const QString &AProgramAdi, DkGenel::TZenvaraVersion AZenVrs);
  // Only without a favourites file: each item becomes a favourite of its top-level menu (in
  // memory; the file follows with the next change).
  void AddDefaultMenu(const QList<TMenuItem *> &AItems);
  // The user's photo in the view's corner: scaled to the logo less 100 pixels, cut round.
  void SetUserPhoto(const QImage &AGraphic);
  // Rebuilds the tree from the menu and keeps the current node.
  void ChanegeMenu();

  TTreeNode *SelectedNode() const { return FSelectedNode; }
  void SetSelectedNode(TTreeNode *AValue);

  void MenuAgaciOlustur();
  void MenudeAra(const QString &AText);
  void ListeyiDoldur();
  void SkKullanilanlariYukle(TTreeNode *ANode);
  void EditAramaButtonClick();
  // The top-level item of a menu item, and whether it and all above it are visible and enabled.
  static TMenuItem *AnaMenuItemBul(TMenuItem *AItem);
  static bool MenuItemErisilebilir(TMenuItem *AItem);

  // The icon view's groups as the bar keeps them (the view shows them).
  struct TSkIkon {
    QString Caption;
    TTreeNode *Node = nullptr;   // group 0: the child node
    TMenuItem *Item = nullptr;   // the menu item (also for group 0)
    int ImageIndex = -1;
  };
  struct TSkGrup {
    QString Caption;
    TMenuItem *Data = nullptr;
    QList<TSkIkon> Ikonlar;
  };
  QList<TSkGrup> Gruplar;
  // The first selected icon (group and position), false when none.
  bool SeciliIkon(int &AGrup, int &AIkon) const;
  void IkonSec(int AGrup, int AIkon);

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  void FormCreate();
  void AgacaEkle(TTreeNode *AParent, TMenuItem *AItem);
  void GorunumYaz();
  void GorunumStili();
  void SecenekIsaretleri();
  void SecenekYaz(const QString &AName, int AValue);
  void SkKaydet();
  int SkGrupEkle();
  void ItemCalistir(int AGrup, int AIkon);
  void DugumCalistir(TTreeNode *ANode);
  void PopupMenuELPopup();
  void SkEkleClick(bool AHizli);
  void SkCikarClick();
  void AramaEnter();
  void TimerMenuAramaTimer();
  void Timer1Timer();
  void ArkaPlanBoya(QWidget *AViewport);

  TTreeNode *FSelectedNode = nullptr;
  QList<QPair<int, int>> FIkonYeri; // the view's item index -> (group, icon)
  bool FAramaTemizleniyor = false;  // the timer's tag 1: clearing the box starts no search
};
