/*
 * Shows the main menu as a tree beside an icon view, with a delayed search and favourites kept in
 * a file. MenuAgaciOlustur turns the menu into tree nodes and parallel search lists; a selected
 * node leads through ListeyiDoldur to Gruplar, and GorunumYaz copies those groups into the view. A
 * search swaps the tree for a flat list of hits and then takes the same path. Favourites are lines
 * of the form name=key in SkKulList. FormCreate loads them and sets the picture indexes that the
 * icon code compares, so it has to run before SetComponent builds the tree.
 */
#include "dklib/navigation/K_PKFKisayolCubugu2U.h"

#include "dklib/core/general/DkGenelU.h"

namespace K_PKFKisayolCubugu2U {

// Takes the first usable character of each blank-separated word; a mark is passed over and the
// next character tried. "Stok & Cari (Liste)" gives "SCL", while "A-B" gives only "A", since a
// hyphen does not begin a new word.
QString KisaltmaOlustur(const QString &ANodeText) {
  static const QString Isaretler = QStringLiteral("&()*-/?_");
  QString R;
  bool Basinda = true;
  for (const QChar C : ANodeText) {
    if (C == QLatin1Char(' ')) {
      Basinda = true;
    } else if (Basinda && !Isaretler.contains(C)) {
      R += C;
      Basinda = false;
    }
  }
  return R;
}

// Captions and search text both pass through this, so blanks and ampersands cannot prevent a
// match: "&STOK KART" becomes "STOKKART".
QString AramaMetniDuzenle(const QString &AText) {
  QString R = TDkGenelCmp::DkUpperCase(AText);
  R.remove(QLatin1Char(' '));
  R.remove(QLatin1Char('&'));
  return R;
}

// Returns positions in AMenuFormlari, in list order, stopping at ALimit. The two lists are matched
// by position and must already be in the form AramaMetniDuzenle gives; only AText is converted
// here.
QList<int> MenudeAra(const QStringList &AMenuFormlari, const QStringList &AKisaltmaFormlari, const QString &AText,
                     int ALimit) {
  const QString Metin = AramaMetniDuzenle(AText);
  QList<int> R;
  if (Metin.isEmpty())
    return R; // an empty text occurs nowhere
  const bool Yildiz = Metin.contains(QLatin1Char('*'));
  const QStringList Parcalar = Yildiz ? TDkGenelCmp::SplitString(Metin, QStringLiteral("*")) : QStringList();
  for (int I = 0; I < AMenuFormlari.size() && R.size() < ALimit; ++I) {
    const QString &Satir = AMenuFormlari.at(I);
    // The text as typed is tried first, a star included. The size check allows an abbreviation
    // list shorter than the menu list.
    bool Bulundu = Satir.contains(Metin) || (I < AKisaltmaFormlari.size() && AKisaltmaFormlari.at(I).contains(Metin));
    if (!Bulundu && Yildiz) {
      // Assumes a hit until a piece is missing. The order of the pieces is not checked, so
      // "KART*STOK" finds "STOKKART"; a lone "*" has no piece to miss and matches every row up to
      // the limit.
      Bulundu = true;
      for (const QString &P : Parcalar)
        if (!P.trimmed().isEmpty() && !Satir.contains(P)) {
          Bulundu = false;
          break;
        }
    }
    if (Bulundu)
      R << I;
  }
  return R;
}

} // namespace K_PKFKisayolCubugu2U

// ---------------------------------------------------------------------------------------
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkSplitterU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/EasyListview.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Timer.h"

#include <QApplication>
#include <QCollator>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>

namespace {

// Pictures of the bar's own image lists: a folder, a command, an add and a remove sign.
QPixmap Kc2Resim(int AKind, int ASize, QColor AColor) {
  // Draws in proportion to the size, so one routine serves the 16 and 27 pixel lists. Kinds
  // without a case of their own, such as 2 and 5 to 7, become a plain circle.
  QPixmap P(ASize, ASize);
  P.fill(Qt::transparent);
  QPainter G(&P);
  G.setRenderHint(QPainter::Antialiasing);
  G.setPen(AColor.darker(150));
  G.setBrush(AColor);
  const qreal S = ASize;
  switch (AKind) {
  case 0: // folder
    G.drawRoundedRect(QRectF(1, S * 0.3, S - 2, S * 0.6), 2, 2);
    G.drawRect(QRectF(1, S * 0.2, S * 0.4, S * 0.15));
    break;
  case 1: // command
    G.drawRoundedRect(QRectF(S * 0.2, 1, S * 0.6, S - 2), 2, 2);
    break;
  case 3: // add
    G.setPen(QPen(AColor, S / 5));
    G.drawLine(QPointF(S / 2, 2), QPointF(S / 2, S - 2));
    G.drawLine(QPointF(2, S / 2), QPointF(S - 2, S / 2));
    break;
  case 4: // remove
    G.setPen(QPen(AColor, S / 5));
    G.drawLine(QPointF(2, S / 2), QPointF(S - 2, S / 2));
    break;
  default:
    G.drawEllipse(QRectF(2, 2, S - 4, S - 4));
  }
  return P;
}

// The icon view's tiles and group bands: the menu's picture over up to three caption lines,
// the whole tile shaded while selected; a band of the group's caption with a coloured rule.
class Kc2IkonCizici : public QStyledItemDelegate {
public:
  Kc2IkonCizici(TK_PKFKisayolCubugu2F *AForm, QObject *AParent) : QStyledItemDelegate(AParent), FForm(AForm) {}
  std::function<int(int)> Resim; // the view's item -> picture index
  void paint(QPainter *P, const QStyleOptionViewItem &O, const QModelIndex &I) const override {
    P->save();
    if (I.data(TEasyListview::IsGroupRole).toBool()) {
      QFont F(QStringLiteral("Tahoma"));
      F.setPixelSize(13);
      F.setBold(true);
      P->setFont(F);
      P->setPen(QColor(0x67, 0x67, 0x67));
      const QRect R = O.rect.adjusted(15, 0, 0, -4);
      P->drawText(R, Qt::AlignLeft | Qt::AlignBottom, I.data(Qt::DisplayRole).toString());
      P->fillRect(QRect(O.rect.left() + 15, O.rect.bottom() - 2, O.rect.width() - 15, 2), QColor(0x00, 0x80, 0xC0));
    } else {
      if (O.state & QStyle::State_Selected)
        P->fillRect(O.rect, O.palette.highlight().color().lighter(160));
      // The image list is fetched at each paint through the form, so a missing service or menu
      // just leaves the tile without a picture.
      TImageList *L = FForm->DkPKF1 && FForm->DkPKF1->MainMenu() ? FForm->DkPKF1->MainMenu()->Images() : nullptr;
      const int Item = I.data(TEasyListview::ItemIndexRole).toInt();
      const int Pic = Resim ? Resim(Item) : -1;
      int Y = O.rect.top() + 4;
      if (L && Pic >= 0 && Pic < L->Count()) {
        const QPixmap Px = L->GetBitmap(Pic);
        P->drawPixmap(O.rect.left() + (O.rect.width() - Px.width()) / 2, Y, Px);
        Y += Px.height() + 2;
      } else {
        // Leaves the room a 32-pixel picture and its 2-pixel gap would take, so captions line up
        // with those of such tiles.
        Y += 34;
      }
      P->setPen(O.palette.text().color());
      const QRect T(O.rect.left() + 2, Y, O.rect.width() - 4, O.rect.bottom() - Y);
      P->drawText(T, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, I.data(Qt::DisplayRole).toString());
    }
    P->restore();
  }

private:
  TK_PKFKisayolCubugu2F *FForm;
};

// The key of favourites shown at the tree's root; the others carry the name of their top-level
// menu instead.
const QString Kc2Root = QStringLiteral("Root");

QString Kc2Isaretsiz(const QString &A) {
  QString R = A;
  R.remove(QLatin1Char('&'));
  return R;
}

} // namespace

// Builds the whole form in code. Pictures come before the controls that use them, and the handlers
// are assigned before loading ends.
TK_PKFKisayolCubugu2F::TK_PKFKisayolCubugu2F(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PKFKisayolCubugu2F"));
  SetCaption(QStringLiteral("Kısayol Çubuğu"));
  SetClientWidth(947);
  SetClientHeight(630);
  setMinimumSize(100, 97);
  SetBorderStyle(bsNone); // no caption bar, no border
  {
    QPalette Pal = palette();
    Pal.setColor(QPalette::Window, Qt::white);
    setPalette(Pal);
    QFont F(QStringLiteral("Tahoma"));
    F.setPointSize(8);
    F.setBold(true);
    setFont(F);
  }
  // The service is found by its component name on the main form. It stays null when missing or of
  // another type, so the methods that use it test it first.
  if (TForm *M = ApplicationMainForm())
    DkPKF1 = dynamic_cast<TDkProjeKisayolForm *>(M->FindComponent(QStringLiteral("DkPKF")));

  ImageLIST16 = new TImageList(this);
  ImageLIST16->SetName(QStringLiteral("ImageLIST16"));
  ImageLIST16->SetSize(16, 16);
  // Positions matter: the popup items use 3 (green, add) and 4 (red, remove), and tree nodes use 0
  // for a branch and 1 for a command.
  for (int I = 0; I < 8; ++I)
    ImageLIST16->Add(Kc2Resim(I, 16, I == 3 ? QColor(0x20, 0xA0, 0x20) : I == 4 ? QColor(0xC0, 0x20, 0x20)
                                                                                  : QColor(0xE0, 0xB0, 0x40)));
  ImageLIST16x = new TImageList(this);
  ImageLIST16x->SetName(QStringLiteral("ImageLIST16x"));
  ImageLIST16x->SetSize(16, 16);
  // Holds the same two pictures at 0 and 1, so the tree can take either list without changing its
  // nodes.
  ImageLIST16x->Add(Kc2Resim(0, 16, QColor(0x40, 0x80, 0xE0)));
  ImageLIST16x->Add(Kc2Resim(1, 16, QColor(0x40, 0x80, 0xE0)));
  ImageLIST27 = new TImageList(this);
  ImageLIST27->SetName(QStringLiteral("ImageLIST27"));
  ImageLIST27->SetSize(27, 27);
  ImageLIST27->Add(Kc2Resim(2, 27, QColor(0xD0, 0xD0, 0xD0)));
  ImageLIST27->Add(Kc2Resim(2, 27, QColor(0xC0, 0x20, 0x20)));

  PanelBase = new TPanel(this);
  PanelBase->SetName(QStringLiteral("PanelBase"));
  PanelBase->SetParent(this);
  PanelBase->SetAlign(alClient);
  PanelBase->SetBevelOuter(bvNone);
  PanelBase->SetCaption(QString());

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(PanelBase);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetTitle(QStringLiteral("Kısayol Çubuğu"));
  DKFormHeader1->SetImageIndex(112);
  DKFormHeader1->SetVisible(false);

  PanelSol = new TPanel(this);
  PanelSol->SetName(QStringLiteral("PanelSol"));
  PanelSol->SetParent(PanelBase);
  PanelSol->SetAlign(alLeft);
  PanelSol->SetBevelOuter(bvNone);
  PanelSol->SetCaption(QString());
  PanelSol->resize(273, PanelSol->height());
  PanelPanelSolUst = new TPanel(this);
  PanelPanelSolUst->SetName(QStringLiteral("PanelPanelSolUst"));
  PanelPanelSolUst->SetParent(PanelSol);
  PanelPanelSolUst->SetAlign(alClient);
  PanelPanelSolUst->SetBevelOuter(bvNone);
  PanelPanelSolUst->SetCaption(QString());

  EditArama = new TsComboEdit(this);
  EditArama->SetName(QStringLiteral("EditArama"));
  EditArama->SetParent(PanelPanelSolUst);
  EditArama->SetAlign(alTop);
  EditArama->setFixedHeight(27);
  {
    QFont F(QStringLiteral("Tahoma"));
    F.setPixelSize(16);
    F.setBold(true);
    EditArama->setFont(F);
  }
  EditArama->SetTextHint(QStringLiteral("Arama..."));
  EditArama->SetGlyph(ImageLIST27->GetBitmap(0));
  EditArama->OnButtonClick = [this](TObject *) { EditAramaButtonClick(); };
  EditArama->OnChange = [this](TObject *) {
    // EditAramaButtonClick empties the box and rebuilds the tree itself, so that change must not
    // start a search as well.
    if (FAramaTemizleniyor)
      return;
    // False means the typed text has not been searched yet, which AramaEnter checks. Restarting
    // the timer puts the search 250 ms after the last change.
    TimerIslemDurum = false;
    TimerMenuArama->SetEnabled(false);
    TimerMenuArama->SetEnabled(true);
  };

  TreeView1 = new TTreeView(this);
  TreeView1->SetName(QStringLiteral("TreeView1"));
  TreeView1->SetParent(PanelPanelSolUst);
  TreeView1->SetAlign(alClient);
  TreeView1->setHeaderHidden(true);
  TreeView1->setIndentation(20);
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  {
    QFont F(QStringLiteral("Tahoma"));
    F.setPixelSize(15);
    TreeView1->setFont(F);
  }
  // While a search text is present this does not refill the icons, so code that moves the
  // selection during a search calls ListeyiDoldur itself.
  TreeView1->OnChange = [this](TObject *, TTreeNode *) {
    if (EditArama->Text().isEmpty())
      ListeyiDoldur();
  };

  Splitter1 = new TDkSplitter(this);
  Splitter1->SetName(QStringLiteral("Splitter1"));
  Splitter1->SetParent(PanelBase);
  Splitter1->SetAlign(alLeft);
  Splitter1->resize(5, Splitter1->height());

  sPanel1 = new TPanel(this);
  sPanel1->SetName(QStringLiteral("sPanel1"));
  sPanel1->SetParent(PanelBase);
  sPanel1->SetAlign(alClient);
  sPanel1->SetBevelOuter(bvNone);
  sPanel1->SetCaption(QString());

  EasyListview1 = new TEasyListview(this);
  EasyListview1->SetName(QStringLiteral("EasyListview1"));
  EasyListview1->SetParent(sPanel1);
  EasyListview1->SetAlign(alClient);
  EasyListview1->setFrameShape(QFrame::NoFrame);
  EasyListview1->SetCellSize(QSize(100, 100));
  auto *Cizici = new Kc2IkonCizici(this, EasyListview1);
  // The view numbers its items straight through all groups; FIkonYeri turns that number back into
  // group and icon. A number outside the list gives -1, no picture.
  Cizici->Resim = [this](int AItem) {
    if (AItem < 0 || AItem >= FIkonYeri.size())
      return -1;
    const auto [G, I] = FIkonYeri.at(AItem);
    return Gruplar.at(G).Ikonlar.at(I).ImageIndex;
  };
  EasyListview1->setItemDelegate(Cizici);

  ImageLogo = new TImage(this);
  ImageLogo->SetName(QStringLiteral("ImageLogo"));
  ImageLogo->SetParent(sPanel1);
  {
    QPixmap Logo(182, 182);
    Logo.fill(Qt::transparent);
    QPainter G(&Logo);
    G.setRenderHint(QPainter::Antialiasing);
    G.setPen(Qt::NoPen);
    G.setBrush(QColor(0x00, 0x80, 0xC0));
    G.drawEllipse(QRectF(16, 16, 150, 150));
    G.setPen(Qt::white);
    QFont F(QStringLiteral("Tahoma"));
    F.setPixelSize(72);
    F.setBold(true);
    G.setFont(F);
    G.drawText(QRectF(0, 0, 182, 182), Qt::AlignCenter, QStringLiteral("M"));
    G.end();
    ImageLogo->SetPicture(Logo);
  }
  // Never shown as a control: ArkaPlanBoya paints its picture, and SetUserPhoto derives the
  // photo's size from it.
  ImageLogo->SetVisible(false);

  PopupMenuEL = new TPopupMenu(this);
  PopupMenuEL->SetName(QStringLiteral("PopupMenuEL"));
  PopupMenuEL->SetImages(ImageLIST16);
  // Items are added as they are created, so the order of the calls below is the order in the
  // popup.
  auto Ogesi = [this](const char *AName, const char *ACaption, int AImage) {
    auto *M = new TMenuItem(this);
    M->SetName(QString::fromLatin1(AName));
    M->SetCaption(QString::fromUtf8(ACaption));
    M->SetImageIndex(AImage);
    PopupMenuEL->Items()->Add(M);
    return M;
  };
  HizliErisim = Ogesi("HizliErisim", "Hızlı Erişime Ekle", 3);
  SkEkle = Ogesi("SkEkle", "Sık Kullanılanlara Ekle", 3);
  PopupTire = Ogesi("PopupTire", "-", -1);
  SkCikar = Ogesi("SkCikar", "Kısayolu Çıkar", 4);
  PopupTire2 = Ogesi("PopupTire2", "-", -1);
  TekTiklama = Ogesi("TekTiklama", "Tek Tıklama", -1);
  CiftTiklama = Ogesi("CiftTiklama", "Çift Tıklama", -1);
  PopupTire3 = Ogesi("PopupTire3", "-", -1);
  SoldanSaga = Ogesi("SoldanSaga", "Soldan Sağa Sıralama", -1);
  YukaAsagi = Ogesi("YukaAsagi", "Yukarıdan Aşağıya Sıralama", -1);
  // True files the command under the root key, false under its own top-level menu.
  HizliErisim->OnClick = [this](TObject *) { SkEkleClick(true); };
  SkEkle->OnClick = [this](TObject *) { SkEkleClick(false); };
  SkCikar->OnClick = [this](TObject *) { SkCikarClick(); };
  // TIKTURU 0 runs an icon on one click, 1 on a double click; SIRATUR 0 fills rows from left to
  // right, 1 columns from top to bottom.
  TekTiklama->OnClick = [this](TObject *) { SecenekYaz(QStringLiteral("TIKTURU"), 0); };
  CiftTiklama->OnClick = [this](TObject *) { SecenekYaz(QStringLiteral("TIKTURU"), 1); };
  SoldanSaga->OnClick = [this](TObject *) { SecenekYaz(QStringLiteral("SIRATUR"), 0); };
  YukaAsagi->OnClick = [this](TObject *) { SecenekYaz(QStringLiteral("SIRATUR"), 1); };
  PopupMenuEL->OnPopup = [this](TObject *) { PopupMenuELPopup(); };
  TreeView1->SetPopupMenu(PopupMenuEL);
  EasyListview1->SetPopupMenu(PopupMenuEL);

  FSAyar = new TDkStorage(this);
  FSAyar->SetName(QStringLiteral("FSAyar"));
  FSAyar->SetActive(false);
  // Defaults for a form without a settings file: double click, left to right. The storage stays
  // inactive until FormCreate gives it a file name.
  FSAyar->SetStoredValue(QStringLiteral("TIKTURU"), QStringLiteral("1"));
  FSAyar->SetStoredValue(QStringLiteral("SIRATUR"), QStringLiteral("0"));

  TimerMenuArama = new TTimer(this);
  TimerMenuArama->SetName(QStringLiteral("TimerMenuArama"));
  TimerMenuArama->SetEnabled(false);
  TimerMenuArama->SetInterval(250);
  TimerMenuArama->SetOnTimer([this](TObject *) { TimerMenuAramaTimer(); });
  Timer1 = new TTimer(this);
  Timer1->SetName(QStringLiteral("Timer1"));
  Timer1->SetEnabled(false);
  Timer1->SetInterval(16); // one frame per step
  Timer1->SetOnTimer([this](TObject *) { Timer1Timer(); });

  // Keys arrive at the widgets themselves, but mouse and paint events of a scroll area arrive at
  // its viewport, so the tree and the icon view need the filter on both.
  EditArama->installEventFilter(this);
  TreeView1->installEventFilter(this);
  TreeView1->viewport()->installEventFilter(this);
  EasyListview1->installEventFilter(this);
  EasyListview1->viewport()->installEventFilter(this);

  OnCreate = [this](TObject *) { FormCreate(); };
  OnActivate = [this](TObject *) {
    EditArama->setFocus();
    EditArama->selectAll();
  };
  OnClose = [this](TObject *, TCloseAction &Action) {
    Action = caFree;
    PhotoImg = QImage();
    if (DkPKF1 && DkPKF1->K_KisayolCubugu2F == this)
      DkPKF1->K_KisayolCubugu2F = nullptr;
  };
  BeginLoading();
  EndLoading();
}

// The timers are stopped first so that no tick runs on a form being taken apart; the service's
// pointer is cleared only if it still names this form.
TK_PKFKisayolCubugu2F::~TK_PKFKisayolCubugu2F() {
  TimerMenuArama->SetEnabled(false);
  Timer1->SetEnabled(false);
  if (DkPKF1 && DkPKF1->K_KisayolCubugu2F == this)
    DkPKF1->K_KisayolCubugu2F = nullptr;
}

// Sets the state the other methods start from: favourites, stored options, picture indexes and the
// fade. Without a core component no file is read and the defaults stay in force.
void TK_PKFKisayolCubugu2F::FormCreate() {
  MDown = NotTreeViewEndUpdate = TimerIslemDurum = false;
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  const QString Dizin = G ? G->IniDizini() : QString();
  SkListFileName = Dizin + QStringLiteral("SkKullanilanlar.ini");
  SkKulList.clear();
  if (G && QFile::exists(SkListFileName)) {
    QFile F(SkListFileName);
    if (F.open(QIODevice::ReadOnly)) {
      // The file is in code page 1254, the same as SkKaydet writes. Its final line end yields an
      // empty last entry, which is removed: "x=Root" plus CR LF splits into two parts and leaves
      // one.
      QString Metin = Cp1254ToString(F.readAll());
      Metin.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      SkKulList = Metin.split(QLatin1Char('\n'));
      if (!SkKulList.isEmpty() && SkKulList.last().isEmpty())
        SkKulList.removeLast();
    }
  }
  if (G)
    G->FormBoyutlandir(this, G->FormGosterimTipi, true);
  if (G) {
    FSAyar->SetFileName(Dizin + QStringLiteral("MenuAyar.ini"));
    FSAyar->SetActive(true);
  }
  // Both calls read the stored options, so they come after the storage has been given its file.
  GorunumStili();
  SecenekIsaretleri();
  Opacity = 0;
  AnimStart = false;
  // Branch icons are recognised later by this picture index, in ItemCalistir and in the popup, so
  // a command's own picture must not use it.
  MenuItem_FoldoerIconIndex = 601;
  MenuItem_NoneImageIndex = 602;
  EditArama->SetTextHint(G ? G->_(QStringLiteral("Arama...")) : QStringLiteral("Arama..."));
  Timer1->SetEnabled(true);
  // Takes the first fade step at once instead of waiting for the timer.
  Timer1Timer();
  if (QFontDatabase::families().contains(QStringLiteral("Calibri"))) {
    QFont F(QStringLiteral("Calibri"));
    F.setPixelSize(15);
    TreeView1->setFont(F);
  }
}

// ProgramAdi is the text of the tree's root, so it is stored before the tree is built; the form is
// shown once the tree is ready.
void TK_PKFKisayolCubugu2F::SetComponent(TImageList *, const QString &AProgramAdi, DkGenel::TZenvaraVersion AZenVrs) {
  ProgramAdi = AProgramAdi;
  TreeView1->SetImages(AZenVrs == DkGenel::ZenVrs9 ? ImageLIST16x : ImageLIST16);
  MenuAgaciOlustur();
  Show();
}

// Offers starting favourites as long as no favourites file exists, so saved choices are left
// alone. It changes the list in memory only; the next SkKaydet writes it. SkListFileName must
// already be set by FormCreate.
void TK_PKFKisayolCubugu2F::AddDefaultMenu(const QList<TMenuItem *> &AItems) {
  if (QFile::exists(SkListFileName))
    return;
  for (TMenuItem *I : AItems) {
    if (!I)
      continue;
    TMenuItem *Ust = AnaMenuItemBul(I);
    const QString Onek = I->Name() + QLatin1Char('=');
    // One line per command name: a line beginning with "name=" is replaced, whatever its key was,
    // instead of a second one being added.
    auto Satir = std::find_if(SkKulList.begin(), SkKulList.end(), [&](const QString &S) { return S.startsWith(Onek); });
    if (Satir != SkKulList.end())
      *Satir = Onek + Ust->Name();
    else
      SkKulList << Onek + Ust->Name();
  }
}

// Prepares a half-transparent round picture for the background. The 182-pixel logo less 100 gives
// 82 by 82, and 130/255 is about 51 percent opacity. The old photo is dropped first, so an empty
// or failing picture leaves none.
void TK_PKFKisayolCubugu2F::SetUserPhoto(const QImage &AGraphic) {
  PhotoImg = QImage();
  try {
    const QSize Boy(ImageLogo->Picture().width() - 100, ImageLogo->Picture().height() - 100);
    if (AGraphic.isNull() || Boy.width() <= 0 || Boy.height() <= 0)
      return;
    const QImage Olcekli =
        AGraphic.scaled(Boy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
    QImage R(Boy, QImage::Format_ARGB32_Premultiplied);
    R.fill(Qt::transparent);
    QPainter P(&R);
    P.setRenderHint(QPainter::Antialiasing);
    QPainterPath Daire;
    Daire.addEllipse(QRectF(0, 0, Boy.width(), Boy.height()));
    // The clip has to be set before drawing; it keeps the corners outside the circle transparent.
    P.setClipPath(Daire);
    P.setOpacity(130 / 255.0);
    P.drawImage(0, 0, Olcekli);
    P.end();
    PhotoImg = R;
  } catch (...) {
  }
}

// Rebuilds the tree after a menu change and returns to the branch shown before. The old menu item
// serves only for comparing pointers and is not read, so it may be gone by then. With the root
// shown it is null, no node matches, and the root selected by the rebuild stays.
void TK_PKFKisayolCubugu2F::ChanegeMenu() {
  TMenuItem *Eski = SelectedMenuItem;
  const bool Acik = FSelectedNode && FSelectedNode->Expanded();
  // Makes MenuAgaciOlustur leave its BeginUpdate open, so selection and expansion are restored
  // before the tree repaints; the EndUpdate below closes it.
  NotTreeViewEndUpdate = true;
  MenuAgaciOlustur();
  for (TTreeNode *N : NodeList)
    if (N->Data() == Eski) {
      TreeView1->SetSelected(N);
      N->SetExpanded(Acik);
      break;
    }
  ListeyiDoldur();
  TreeView1->Items()->EndUpdate();
  NotTreeViewEndUpdate = false;
}

// Keeps node and menu item in step. The root node carries no item, so a null SelectedMenuItem
// stands for the root.
void TK_PKFKisayolCubugu2F::SetSelectedNode(TTreeNode *AValue) {
  FSelectedNode = AValue;
  SelectedMenuItem = AValue ? static_cast<TMenuItem *>(AValue->Data()) : nullptr;
}

// Climbs until the next parent is the menu's root: for root > Stok > Kartlar > Yeni it returns
// Stok. A top-level item returns itself, and null returns null.
TMenuItem *TK_PKFKisayolCubugu2F::AnaMenuItemBul(TMenuItem *AItem) {
  TMenuItem *I = AItem;
  while (I && I->Parent() && I->Parent()->Parent())
    I = I->Parent();
  return I;
}

// A command counts as reachable only if it and its ancestors below the menu's root are visible and
// enabled; the root itself is not tested.
bool TK_PKFKisayolCubugu2F::MenuItemErisilebilir(TMenuItem *AItem) {
  for (TMenuItem *I = AItem; I && I->Parent(); I = I->Parent())
    if (!I->Visible() || !I->Enabled())
      return false;
  return AItem != nullptr;
}

void TK_PKFKisayolCubugu2F::MenuAgaciOlustur() {
  TTreeNodes *N = TreeView1->Items();
  N->BeginUpdate();
  try {
    // Clearing the tree ends the life of its nodes, so the pointers held in FSelectedNode and
    // NodeList are dropped with it. The five search lists are emptied together because they share
    // one index.
    N->Clear();
    FSelectedNode = nullptr;
    SelectedMenuItem = nullptr;
    SMenuList.clear();
    SMenuListKisaltma.clear();
    SMenuItems.clear();
    SMenuAramaFormu.clear();
    SKisaltmaAramaFormu.clear();
    NodeList.clear();
    TTreeNode *Kok = N->AddChild(nullptr, ProgramAdi);
    if (DkPKF1 && DkPKF1->MainMenu()) {
      TMenuItem *Root = DkPKF1->MainMenu()->Items();
      for (int I = 0; I < Root->Count(); ++I)
        AgacaEkle(Kok, Root->Items(I));
    }
  } catch (...) {
  }
  if (TTreeNode *Kok = N->GetFirstNode()) {
    Kok->SetExpanded(true);
    TreeView1->SetSelected(Kok);
  }
  // ChanegeMenu sets the flag when it wants to close the update itself.
  if (!NotTreeViewEndUpdate)
    N->EndUpdate();
}

// Adds an item and, through recursion, what lies below it. A hidden item takes its branch along; a
// disabled one still appears. Only items without children enter the search lists.
void TK_PKFKisayolCubugu2F::AgacaEkle(TTreeNode *AParent, TMenuItem *AItem) {
  if (!AItem->Visible() || AItem->Caption() == QLatin1String("-"))
    return;
  TTreeNode *D = TreeView1->Items()->AddChild(AParent, Kc2Isaretsiz(AItem->Caption()).trimmed());
  D->SetData(AItem);
  NodeList << D;
  if (AItem->Count() == 0) {
    D->SetImageIndex(1);
    D->SetSelectedIndex(1);
    TMenuItem *Ust = AnaMenuItemBul(AItem);
    // The top-level caption is part of the searched text, so typing that menu's name finds its
    // commands too. Passing both texts to one arg call keeps a "%" sequence in the first from
    // being replaced by the second.
    SMenuList << QStringLiteral("%1 - (%2)").arg(D->Text(), Ust->Caption());
    SMenuListKisaltma << K_PKFKisayolCubugu2U::KisaltmaOlustur(D->Text());
    SMenuItems << AItem;
    // One entry goes into each list per command; MenudeAra depends on equal positions when it
    // turns a hit back into a menu item.
    SMenuAramaFormu << K_PKFKisayolCubugu2U::AramaMetniDuzenle(SMenuList.last());
    SKisaltmaAramaFormu << K_PKFKisayolCubugu2U::AramaMetniDuzenle(SMenuListKisaltma.last());
  } else {
    D->SetImageIndex(0);
    D->SetSelectedIndex(0);
    for (int I = 0; I < AItem->Count(); ++I)
      AgacaEkle(D, AItem->Items(I));
  }
}

// Replaces the tree by one root with the hits below it. The search lists are left untouched, so
// the next search needs no walk through the menu.
void TK_PKFKisayolCubugu2F::MenudeAra(const QString &AText) {
  TTreeNodes *N = TreeView1->Items();
  N->BeginUpdate();
  try {
    N->Clear();
    FSelectedNode = nullptr;
    SelectedMenuItem = nullptr;
    NodeList.clear();
    TTreeNode *Kok = N->AddChild(nullptr, QStringLiteral("Arama"));
    Kok->SetImageIndex(0);
    Kok->SetSelectedIndex(0);
    for (int I : K_PKFKisayolCubugu2U::MenudeAra(SMenuAramaFormu, SKisaltmaAramaFormu, AText)) {
      TTreeNode *D = N->AddChild(Kok, Kc2Isaretsiz(SMenuList.at(I)));
      D->SetImageIndex(1);
      D->SetSelectedIndex(1);
      D->SetData(SMenuItems.at(I));
      NodeList << D;
    }
  } catch (...) {
  }
  if (TTreeNode *Kok = N->GetFirstNode()) {
    Kok->SetExpanded(true);
    TreeView1->SetSelected(Kok);
  }
  // Called directly because the tree's change handler does nothing while the search box holds
  // text.
  ListeyiDoldur();
  N->EndUpdate();
}

int TK_PKFKisayolCubugu2F::SkGrupEkle() {
  TDkGenelCmp *G = DkPKF1 ? DkPKF1->DkGenel() : nullptr;
  TSkGrup Yeni;
  Yeni.Caption = G ? G->_(QStringLiteral("Sık Kullanılanlar")) : QStringLiteral("Sık Kullanılanlar");
  Gruplar.append(Yeni);
  return Gruplar.size() - 1;
}

// Group 0 holds the children of the shown branch, later groups the favourites. The favourites are
// loaded first, and group 0 is then filled from the tree.
void TK_PKFKisayolCubugu2F::ListeyiDoldur() {
  TTreeNode *Node = TreeView1->Selected();
  if (!Node)
    return;
  // A selected command shows the branch it belongs to, so its neighbours stay in view.
  if (!Node->HasChildren() && Node->Parent())
    Node = Node->Parent();
  EasyListview1->BeginUpdate();
  Gruplar.clear();
  Gruplar.append(TSkGrup());
  // Below the root there is one favourites group, present even when empty; at the root the groups
  // are made as needed.
  if (TreeView1->Selected()->Parent())
    SkGrupEkle();
  SkKullanilanlariYukle(Node);
  Gruplar[0].Ikonlar.clear();
  Gruplar[0].Caption = Node->Text();
  for (int I = 0; I < Node->Count(); ++I) {
    TTreeNode *C = Node->Item(I);
    auto *M = static_cast<TMenuItem *>(C->Data());
    // A branch gets the folder index, a command its own picture, or the substitute when it has
    // none.
    int Resim = MenuItem_FoldoerIconIndex;
    if (!C->HasChildren())
      Resim = M && M->ImageIndex() >= 0 ? M->ImageIndex() : MenuItem_NoneImageIndex;
    Gruplar[0].Ikonlar.append(TSkIkon{C->Text(), C, M, Resim});
  }
  GorunumYaz();
  EasyListview1->EndUpdate();
  // 5. The first icon of the branch (once the view shows the new rows).
  if (!Gruplar[0].Ikonlar.isEmpty() && !EasyListview1->Updating())
    IkonSec(0, 0);
}

// Below the root, favourites keyed by the branch's top-level menu fill group 1. At the root, those
// keyed "Root" are spread over one group per top-level menu. It also records the shown node, even
// when there are no favourites.
void TK_PKFKisayolCubugu2F::SkKullanilanlariYukle(TTreeNode *ANode) {
  SetSelectedNode(ANode);
  if (SkKulList.isEmpty())
    return;
  auto *M = ANode ? static_cast<TMenuItem *>(ANode->Data()) : nullptr;
  const QString Anahtar = M ? AnaMenuItemBul(M)->Name() : Kc2Root;
  if (M) {
    if (Gruplar.size() > 1)
      Gruplar[1].Ikonlar.clear();
    else
      SkGrupEkle();
  } else {
    // Groups from an earlier call are removed; otherwise a reload after adding a favourite would
    // list its icons twice.
    while (Gruplar.size() > 1)
      Gruplar.removeLast();
  }
  if (!DkPKF1 || !DkPKF1->MainMenu())
    return;
  QList<int> Kullanilan;
  // Walks the whole menu and keeps commands whose "name=key" line is in the list. Hidden or
  // disabled commands are left out of the view, but their lines stay in SkKulList and count again
  // once the command is reachable.
  std::function<void(TMenuItem *)> Gez = [&](TMenuItem *P) {
    for (int I = 0; I < P->Count(); ++I) {
      TMenuItem *C = P->Items(I);
      if (MenuItemErisilebilir(C) && C->OnClick && SkKulList.contains(C->Name() + QLatin1Char('=') + Anahtar)) {
        int Grup = 1;
        if (!M) {
          TMenuItem *Ust = AnaMenuItemBul(C);
          Grup = -1;
          // At the root a group is recognised by its top-level item, not its caption, so two menus
          // with equal captions stay apart. The search starts at 1 because group 0 is the branch
          // itself.
          for (int K = 1; K < Gruplar.size(); ++K)
            if (Gruplar.at(K).Data == Ust)
              Grup = K;
          if (Grup < 0) {
            TSkGrup Yeni;
            Yeni.Caption = Kc2Isaretsiz(Ust->Caption());
            Yeni.Data = Ust;
            Gruplar.append(Yeni);
            Grup = Gruplar.size() - 1;
          }
        }
        // A null node marks a favourite; it is run through its menu item instead.
        Gruplar[Grup].Ikonlar.append(TSkIkon{Kc2Isaretsiz(C->Caption()), nullptr, C, C->ImageIndex()});
        if (!Kullanilan.contains(Grup))
          Kullanilan << Grup;
      }
      Gez(C);
    }
  };
  Gez(DkPKF1->MainMenu()->Items());
  QCollator Sira;
  Sira.setCaseSensitivity(Qt::CaseInsensitive);
  // Only groups that received icons are sorted by caption; group 0 stays in menu order.
  for (int G : Kullanilan)
    std::stable_sort(Gruplar[G].Ikonlar.begin(), Gruplar[G].Ikonlar.end(),
                     [&](const TSkIkon &A, const TSkIkon &B) { return Sira.compare(A.Caption, B.Caption) < 0; });
}

// Copies Gruplar into the view and rebuilds FIkonYeri in the same order. With three icons in group
// 0 and two in group 1, view item 3 maps to (1, 0). Any change to Gruplar needs this call, or item
// numbers point at the wrong icons.
void TK_PKFKisayolCubugu2F::GorunumYaz() {
  EasyListview1->BeginUpdate();
  EasyListview1->Groups()->Clear();
  FIkonYeri.clear();
  for (int G = 0; G < Gruplar.size(); ++G) {
    EasyListview1->Groups()->Add(Gruplar.at(G).Caption);
    for (int I = 0; I < Gruplar.at(G).Ikonlar.size(); ++I) {
      const TSkIkon &K = Gruplar.at(G).Ikonlar.at(I);
      EasyListview1->Items()->Add(G, K.Caption, K.Node ? static_cast<void *>(K.Node) : static_cast<void *>(K.Item));
      FIkonYeri << qMakePair(G, I);
    }
  }
  EasyListview1->EndUpdate();
}

// Gives the first selected item that maps to an icon. On false the two outputs are left as they
// were, so callers must test the result.
bool TK_PKFKisayolCubugu2F::SeciliIkon(int &AGrup, int &AIkon) const {
  const QModelIndexList S = EasyListview1->selectionModel() ? EasyListview1->selectionModel()->selectedIndexes()
                                                             : QModelIndexList();
  for (const QModelIndex &I : S) {
    const int Item = EasyListview1->ItemOf(I);
    if (Item >= 0 && Item < FIkonYeri.size()) {
      AGrup = FIkonYeri.at(Item).first;
      AIkon = FIkonYeri.at(Item).second;
      return true;
    }
  }
  return false;
}

// The reverse lookup of FIkonYeri; a pair that is not shown changes nothing.
void TK_PKFKisayolCubugu2F::IkonSec(int AGrup, int AIkon) {
  const int Item = FIkonYeri.indexOf(qMakePair(AGrup, AIkon));
  if (Item >= 0)
    EasyListview1->setCurrentIndex(EasyListview1->IndexOfItem(Item));
}

// "0" gives tiles in rows, any other value a list in columns.
void TK_PKFKisayolCubugu2F::GorunumStili() {
  if (FSAyar->GetStoredValue(QStringLiteral("SIRATUR")).toString() == QLatin1String("0")) {
    EasyListview1->setViewMode(QListView::IconMode);
    EasyListview1->setFlow(QListView::LeftToRight);
    EasyListview1->SetCellSize(QSize(100, 100));
  } else {
    EasyListview1->setViewMode(QListView::ListMode);
    EasyListview1->setFlow(QListView::TopToBottom);
    EasyListview1->SetCellSize(QSize(300, 40));
  }
  // Set explicitly for both styles, since a view mode brings its own defaults for these.
  EasyListview1->setWrapping(true);
  EasyListview1->setResizeMode(QListView::Adjust);
  EasyListview1->setSpacing(4);
}

void TK_PKFKisayolCubugu2F::SecenekIsaretleri() {
  const QString Tik = FSAyar->GetStoredValue(QStringLiteral("TIKTURU")).toString();
  const QString Sira = FSAyar->GetStoredValue(QStringLiteral("SIRATUR")).toString();
  // Ticks need checkable actions, so this precedes the SetChecked calls.
  for (TMenuItem *M : {TekTiklama, CiftTiklama, SoldanSaga, YukaAsagi})
    M->QtAction()->setCheckable(true);
  TekTiklama->SetChecked(Tik == QLatin1String("0"));
  CiftTiklama->SetChecked(Tik == QLatin1String("1"));
  SoldanSaga->SetChecked(Sira == QLatin1String("0"));
  YukaAsagi->SetChecked(Sira == QLatin1String("1"));
}

// Stores one option and applies it. Without a file name the choice lasts only as long as the form.
// SIRATUR needs the view restyled; TIKTURU is read anew at mouse events.
void TK_PKFKisayolCubugu2F::SecenekYaz(const QString &AName, int AValue) {
  FSAyar->SetStoredValue(AName, QString::number(AValue));
  if (!FSAyar->FileName().isEmpty())
    FSAyar->SaveValues();
  SecenekIsaretleri();
  if (AName == QLatin1String("SIRATUR"))
    GorunumStili();
}

void TK_PKFKisayolCubugu2F::SkKaydet() {
  if (SkListFileName.isEmpty() || !DkPKF1 || !DkPKF1->DkGenel())
    return;
  // QSaveFile writes beside the target and replaces it at commit, so a failed write leaves the
  // former favourites in place.
  QSaveFile F(SkListFileName);
  if (!F.open(QIODevice::WriteOnly))
    return;
  QString Metin;
  for (const QString &S : SkKulList)
    Metin += S + QStringLiteral("\r\n");
  F.write(StringToCp1254(Metin));
  F.commit();
}

// Runs a node's command with the menu item as sender, as a click in the menu would; a node without
// item or handler does nothing.
void TK_PKFKisayolCubugu2F::DugumCalistir(TTreeNode *ANode) {
  if (!ANode)
    return;
  auto *M = static_cast<TMenuItem *>(ANode->Data());
  if (M && ANode->ImageIndex() != MenuItem_FoldoerIconIndex && M->OnClick)
    M->OnClick(M);
}

// Opens a branch icon in the tree or runs a command icon. Positions outside the groups are
// ignored.
void TK_PKFKisayolCubugu2F::ItemCalistir(int AGrup, int AIkon) {
  if (AGrup < 0 || AGrup >= Gruplar.size() || AIkon < 0 || AIkon >= Gruplar.at(AGrup).Ikonlar.size())
    return;
  // A copy, not a reference: selecting the node below can refill Gruplar while the icon is still
  // needed.
  const TSkIkon K = Gruplar.at(AGrup).Ikonlar.at(AIkon);
  if (K.ImageIndex == MenuItem_FoldoerIconIndex && K.Node) {
    if (K.Node->HasChildren())
      K.Node->SetExpanded(true);
    TreeView1->SetSelected(K.Node);
    // With a search text present, the selection change alone does not fill the icons.
    if (!EditArama->Text().isEmpty())
      ListeyiDoldur();
    return;
  }
  // Group 0 icons run through their tree node; favourites have none and run through the menu item.
  if (AGrup == 0) {
    DugumCalistir(K.Node);
    return;
  }
  if (K.Item && K.Item->OnClick)
    K.Item->OnClick(K.Item);
}

// Decides which items the popup offers; Abort keeps it from opening. Over the tree it opens only
// for a node with a click handler.
void TK_PKFKisayolCubugu2F::PopupMenuELPopup() {
  if (PopupMenuEL->PopupComponent() == static_cast<TComponent *>(TreeView1)) {
    TTreeNode *N = TreeView1->Selected();
    auto *M = N ? static_cast<TMenuItem *>(N->Data()) : nullptr;
    if (!M || !M->OnClick)
      Abort();
  }
  int G = -1, I = -1;
  const bool Var = SeciliIkon(G, I);
  // The click and order options appear when no icon is selected, the favourites items when one is.
  for (TMenuItem *M : {TekTiklama, CiftTiklama, PopupTire3, SoldanSaga, YukaAsagi})
    M->SetVisible(!Var);
  if (!Var) {
    for (TMenuItem *M : {HizliErisim, SkEkle, PopupTire, SkCikar, PopupTire2})
      M->SetVisible(false);
    return;
  }
  // A branch cannot be a favourite, so it gets no popup.
  if (Gruplar.at(G).Ikonlar.at(I).ImageIndex == MenuItem_FoldoerIconIndex && Gruplar.at(G).Ikonlar.at(I).Node)
    Abort();
  PopupTire2->SetVisible(false);
  // Icons of the branch can be added, those in a favourites group only removed.
  for (TMenuItem *M : {SkEkle, HizliErisim, PopupTire})
    M->SetVisible(G == 0);
  SkCikar->SetVisible(G > 0);
}

// Takes the command from the selected icon or from the tree, depending on where the popup opened.
// Favourite icons carry no node, so nothing is added for them.
void TK_PKFKisayolCubugu2F::SkEkleClick(bool AHizli) {
  TMenuItem *M = nullptr;
  int G = -1, I = -1;
  if (PopupMenuEL->PopupComponent() == static_cast<TComponent *>(EasyListview1)) {
    if (SeciliIkon(G, I) && Gruplar.at(G).Ikonlar.at(I).Node)
      M = static_cast<TMenuItem *>(Gruplar.at(G).Ikonlar.at(I).Node->Data());
  } else if (TTreeNode *N = TreeView1->Selected()) {
    M = static_cast<TMenuItem *>(N->Data());
  }
  if (!M)
    return;
  // For a command mnKart below top-level mnStok, quick access gives "mnKart=Root" and the other
  // choice "mnKart=mnStok". A line already present is not added twice.
  const QString Satir = M->Name() + QLatin1Char('=') + (AHizli ? Kc2Root : AnaMenuItemBul(M)->Name());
  if (!SkKulList.contains(Satir))
    SkKulList << Satir;
  SkKaydet();
  EasyListview1->BeginUpdate();
  // Only the favourites are reloaded for the branch shown; group 0 keeps its icons.
  SkKullanilanlariYukle(FSelectedNode);
  GorunumYaz();
  EasyListview1->EndUpdate();
}

void TK_PKFKisayolCubugu2F::SkCikarClick() {
  int G = -1, I = -1;
  if (SeciliIkon(G, I)) {
    TMenuItem *M = Gruplar.at(G).Ikonlar.at(I).Item;
    // The key must be the one the favourite was filed under: "Root" when the tree's root is
    // selected, otherwise the name of the shown branch's top-level menu.
    QString Anahtar = Kc2Root;
    if (TreeView1->Selected() && TreeView1->Selected()->Parent() && SelectedMenuItem)
      Anahtar = AnaMenuItemBul(SelectedMenuItem)->Name();
    const QString Satir = M ? M->Name() + QLatin1Char('=') + Anahtar : QString();
    if (M && SkKulList.contains(Satir)) {
      SkKulList.removeAll(Satir);
      Gruplar[G].Ikonlar.removeAt(I);
      if (TreeView1->Selected() && !TreeView1->Selected()->Parent())
        for (int K = Gruplar.size() - 1; K >= 0; --K)
          if (Gruplar.at(K).Ikonlar.isEmpty())
            Gruplar.removeAt(K);
      GorunumYaz();
    }
  }
  SkKaydet();
}

// Empties the search and brings the full menu back. The flag covers the text change, and stopping
// the timer cancels a search still waiting.
void TK_PKFKisayolCubugu2F::EditAramaButtonClick() {
  FAramaTemizleniyor = true;
  EditArama->setText(QString());
  TimerMenuArama->SetEnabled(false);
  MenuAgaciOlustur();
  FAramaTemizleniyor = false;
}

// Runs once per pause in typing. Blank text restores the menu tree; the flag then tells AramaEnter
// that the shown result matches the text.
void TK_PKFKisayolCubugu2F::TimerMenuAramaTimer() {
  TimerMenuArama->SetEnabled(false);
  if (!EditArama->Text().trimmed().isEmpty())
    MenudeAra(EditArama->Text());
  else
    MenuAgaciOlustur();
  TimerIslemDurum = true;
}

void TK_PKFKisayolCubugu2F::AramaEnter() {
  // Enter pressed before the pause is over searches at once, so it acts on the text just typed and
  // not on the previous hits.
  if (TimerMenuArama->Enabled() && !TimerIslemDurum)
    TimerMenuAramaTimer();
  TTreeNode *Kok = TreeView1->Items()->GetFirstNode();
  const bool Sonuc = Kok && Kok->HasChildren();
  if (!EditArama->Text().trimmed().isEmpty() && Sonuc) {
    // After a search the root is selected and carries no menu item, so the first hit is taken; a
    // hit selected by the user has priority. With a blank box, Enter moves the focus to the tree
    // instead.
    TTreeNode *N = TreeView1->Selected();
    auto *M = N ? static_cast<TMenuItem *>(N->Data()) : nullptr;
    if (!M)
      M = static_cast<TMenuItem *>(Kok->GetFirstChild()->Data());
    if (M && M->OnClick)
      M->OnClick(this);
  } else if (Sonuc) {
    TreeView1->setFocus();
  }
}

// One step of the background's fade-in. Steps of 8 reach 248 after 31 calls; the 32nd passes 254,
// is set to 255 and stops the timer, about half a second at 16 ms each.
void TK_PKFKisayolCubugu2F::Timer1Timer() {
  try {
    AnimStart = true;
    Opacity += 8;
    if (Opacity > 254) {
      Opacity = 255;
      Timer1->SetEnabled(false);
    }
    EasyListview1->viewport()->update();
  } catch (...) {
  }
}

// Paints the photo at the bottom left and the logo at the bottom right, 5 pixels from the edges.
// Nothing is drawn before the first fade step.
void TK_PKFKisayolCubugu2F::ArkaPlanBoya(QWidget *AViewport) {
  if (!AnimStart)
    return;
  try {
    QPainter P(AViewport);
    P.setOpacity(Opacity / 255.0);
    const int H = AViewport->height();
    if (!PhotoImg.isNull())
      P.drawImage(5, H - 5 - PhotoImg.height(), PhotoImg);
    const QPixmap Logo = ImageLogo->Picture();
    if (!Logo.isNull())
      P.drawPixmap(AViewport->width() - 5 - Logo.width(), H - 5 - Logo.height(), Logo);
  } catch (...) {
  }
}

// Handles mouse, keys and background for the search box, the tree and the icon view. Returning
// true consumes an event, false lets the widget go on with it.
bool TK_PKFKisayolCubugu2F::eventFilter(QObject *AObject, QEvent *AEvent) {
  const QEvent::Type T = AEvent->type();
  if (AObject == EasyListview1->viewport()) {
    // The background is painted first and the event passed on, so the view draws its tiles on top.
    if (T == QEvent::Paint) {
      ArkaPlanBoya(EasyListview1->viewport());
      return false;
    }
    const bool Tek = FSAyar->GetStoredValue(QStringLiteral("TIKTURU")).toString() == QLatin1String("0");
    if (T == QEvent::MouseButtonPress || T == QEvent::MouseButtonRelease || T == QEvent::MouseButtonDblClick) {
      auto *E = static_cast<QMouseEvent *>(AEvent);
      const int Item = EasyListview1->ItemOf(EasyListview1->indexAt(E->position().toPoint()));
      // Selecting on the right press makes the popup act on the icon under the pointer.
      if (T == QEvent::MouseButtonPress && E->button() == Qt::RightButton && Item >= 0) {
        EasyListview1->setCurrentIndex(EasyListview1->IndexOfItem(Item)); // the right button selects too
        return false;
      }
      if (E->button() != Qt::LeftButton)
        return false;
      if (T == QEvent::MouseButtonDblClick && !Tek) {
        int G = -1, I = -1;
        if (SeciliIkon(G, I))
          ItemCalistir(G, I);
        return true;
      }
      // In single-click mode an icon runs on release, and only if the press was on an icon too.
      if (Tek && T == QEvent::MouseButtonPress && Item >= 0)
        MDown = true;
      if (Tek && T == QEvent::MouseButtonRelease && Item >= 0 && MDown) {
        MDown = false;
        // The pair is copied, so it stays valid when the calls below rebuild FIkonYeri.
        const auto [G, I] = FIkonYeri.at(Item);
        EasyListview1->setCurrentIndex(EasyListview1->IndexOfItem(Item));
        ItemCalistir(G, I);
        // Once a hit has been run, the search is cleared and the full menu returns.
        if (!EditArama->Text().isEmpty())
          EditAramaButtonClick();
        return true; // the rest of the mouse handling is left out
      }
    }
    return false;
  }
  if (AObject == TreeView1->viewport()) {
    if (T == QEvent::MouseButtonDblClick) {
      TTreeNode *N = TreeView1->Selected();
      // The root has no parent and no command, so a double click on it is only consumed.
      if (N && N->Parent())
        DugumCalistir(N);
      return true;
    }
    return false;
  }
  if (T != QEvent::KeyPress)
    return TForm::eventFilter(AObject, AEvent);
  auto *K = static_cast<QKeyEvent *>(AEvent);
  const bool Enter = K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter;
  if (AObject == EditArama) {
    TTreeNode *Kok = TreeView1->Items()->GetFirstNode();
    if (K->key() == Qt::Key_Down) {
      if (Kok && Kok->HasChildren())
        TreeView1->setFocus();
      return true;
    }
    if (Enter) {
      AramaEnter();
      return true;
    }
    return false;
  }
  if (AObject == TreeView1) {
    if (Enter) {
      TTreeNode *N = TreeView1->Selected();
      if (N && N->Parent())
        DugumCalistir(N);
      return true;
    }
    TTreeNode *N = TreeView1->Selected();
    // Up on the root leaves the tree for the search box, the counterpart of Down in the box.
    if (K->key() == Qt::Key_Up && N && !N->Parent()) {
      EditArama->setFocus();
      return true;
    }
    if (!K->text().isEmpty() && K->text().at(0).isPrint())
      return true; // typing does not search the tree
    return false;
  }
  if (AObject == EasyListview1) {
    if (Enter) {
      int G = -1, I = -1;
      if (SeciliIkon(G, I))
        ItemCalistir(G, I);
      return true;
    }
    if (K->key() == Qt::Key_Backspace) {
      // Backspace goes up one branch; at the root it does nothing. During a search the icons have
      // to be refilled by hand.
      TTreeNode *N = TreeView1->Selected();
      if (N && N->Parent()) {
        TreeView1->SetSelected(N->Parent());
        if (!EditArama->Text().isEmpty())
          ListeyiDoldur();
      }
      return true;
    }
  }
  return TForm::eventFilter(AObject, AEvent);
}
