/*
 * Runs the report designer window: it builds the menus, toolbox, inspector and drawing surface and
 * edits one report held as a component tree in FDocument. A report has either TQuickRep pages,
 * laid out in bands, or TZReport pages, measured in characters, and ActiveReport or ActiveZReport
 * points to the page shown. Commands change components through DsnStage1 or DizaynLayout, then
 * mark the report modified and refresh the inspector. Filename and Modified steer saving, closing
 * and preview. Stage and inspector keep pointers into the tree, so they must let go before a page
 * or the whole tree is destroyed.
 */
#include "dklib/dkrapor/designer/DizaynAnaU.h"

#include "dklib/controls/attach/DkDBDosya.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/K_EtiketU.h"
#include "dklib/dkrapor/designer/DatabaseEditorU.h"
#include "dklib/dkrapor/designer/DizaynInspectorU.h"
#include "dklib/dkrapor/designer/DizaynLayoutU.h"
#include "dklib/dkrapor/designer/DizaynStageU.h"
#include "dklib/dkrapor/designer/K_ScriptEditorU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileDialogs.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Messages.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QRegularExpression>
#include <QBuffer>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

// Set by the constructor of the latest designer. The destructor clears it only if it still points
// to that form, so an older form that closes later does not wipe out a newer one.
TDizaynAnaF *GDizaynAnaF = nullptr;

// The message the form posts to itself after a deletion.
constexpr UINT DzDeleteMessage = WM_USER + 4097;

const QString DzFilter = QStringLiteral("DOLMATEK Rapor Dosyasi (*.dkrp)");

bool DzIsPageComp(const TDkrpComponent *C) {
  return dynamic_cast<const TQuickRep *>(C) || dynamic_cast<const TZReport *>(C);
}

// The name after "database:".
QString DzDatabaseName(const QString &AFilename) {
  // "database:fatura.dkrp" gives "fatura.dkrp"; a name without the prefix comes back unchanged.
  QString N = AFilename;
  N.remove(QStringLiteral("database:"));
  return N;
}

// A file dialog of the designer (open or save, "dkrp" default).
QString DzFileDialog(QWidget *AParent, bool ASave) {
  QFileDialog D(AParent);
  D.setNameFilter(DzFilter);
  D.setDefaultSuffix(QStringLiteral("dkrp"));
  D.setAcceptMode(ASave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  D.setFileMode(ASave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Cancelling gives an empty string, which the callers take as "do nothing".
  if (ExecFileDialog(D) != QDialog::Accepted || D.selectedFiles().isEmpty())
    return QString();
  return D.selectedFiles().first();
}

// A toolbox button's caption whole: on two lines (broken at the blank nearest its middle)
// when one is too wide, and the button as wide as its longest line needs (at least 90).
void DzToolboxCaption(QToolButton *B, const QString &AText) {
  constexpr int Width = 90, Pad = 12;
  const QFontMetrics M(B->font());
  QString Text = AText;
  // "Veri alanı ekle" has 15 characters, so its middle is 7 and the blanks at 4 and 10 are equally
  // near. The strict comparison keeps the first, giving "Veri" above "alanı ekle". A caption
  // without a blank stays on one line and widens the button instead.
  if (M.horizontalAdvance(AText) > Width - Pad) {
    int Best = -1;
    for (int I = 0; I < AText.size(); ++I)
      if (AText[I] == QLatin1Char(' ') && (Best < 0 || std::abs(I - AText.size() / 2) < std::abs(Best - AText.size() / 2)))
        Best = I;
    if (Best > 0)
      Text = AText.left(Best) + QLatin1Char('\n') + AText.mid(Best + 1);
  }
  int Need = 0;
  for (const QString &L : Text.split(QLatin1Char('\n')))
    Need = std::max(Need, M.horizontalAdvance(L));
  B->setText(Text);
  B->setFixedSize(std::max(Width, Need + Pad), 50);
}

} // namespace

TDizaynAnaF *TDizaynAnaF::Current() { return GDizaynAnaF; }

TDizaynAnaF::TDizaynAnaF(TComponent *AOwner)
    : TForm(AOwner), FDocument(std::make_unique<TComponent>()), FTemplates(std::make_unique<TComponent>()),
      FCatalogue(std::make_unique<TDzCatalogue>()) {
  SetName(QStringLiteral("DizaynAnaF"));
  GDizaynAnaF = this;
  SetKeyPreview(true);
  Kaydedilsinmi = QStringLiteral("Degisiklikler kaydedilsin mi?");
  // BuildForm must come first: CreateTemplates adds its buttons to DsnPanel1 and connects
  // ArrowButton1, and both are made there.
  BuildForm();
  CreateTemplates();
  SetMessageHandler(DzDeleteMessage, [this](TMessage &) { DeleteMessage(); });
  OnKeyDown = [this](TObject *, WORD &Key, TShiftState Shift) { KeyDown(Key, Shift); };
  OnCloseQuery = [this](TObject *, bool &CanClose) { CloseQuery(CanClose); };
  // SizeToPage compares against this size later to learn whether the caller has set one of its
  // own.
  FMadeSize = size();
}

TDizaynAnaF::~TDizaynAnaF() {
  if (GDizaynAnaF == this)
    GDizaynAnaF = nullptr;
  // Members such as FDocument are destroyed after this body but before the child widgets, which go
  // with the base class. Without these two calls the inspector and the stage would outlive the
  // components they point to.
  Inspector->ForgetEditor();
  DsnStage1->SetPage(nullptr);
}

// Lists the pages of the document's one kind, in the order the document owns them. Tabs are built
// from this list, so its order is the tab order.
QList<TDkrpComponent *> TDizaynAnaF::Pages() const {
  QList<TDkrpComponent *> R;
  const bool Z = IsZReport();
  for (int I = 0; I < FDocument->ComponentCount(); ++I) {
    auto *C = dynamic_cast<TDkrpComponent *>(FDocument->Components(I));
    if (C && C->Tag() != -100 && (Z ? dynamic_cast<TZReport *>(C) != nullptr : dynamic_cast<TQuickRep *>(C) != nullptr))
      R.append(C);
  }
  return R;
}

// Null when neither pointer is set, as during a load or after closing; callers have to check.
TDkrpComponent *TDizaynAnaF::ActivePage() const {
  if (ActiveReport)
    return ActiveReport;
  return ActiveZReport;
}

// Asks the component's DkGenel rather than the form's copy, which DoShow fills in later. Without
// either the text comes back untranslated.
QString TDizaynAnaF::_(const QString &AText) const {
  if (FDkRaporComponent && FDkRaporComponent->DkGenel)
    return FDkRaporComponent->DkGenel->_(AText);
  return AText;
}

void TDizaynAnaF::MesajBilgi(const QString &AText) { MessageBox(AText, QStringLiteral("Bilgi"), MB_ICONINFORMATION); }

// --- Building the form.

void TDizaynAnaF::BuildForm() {
  auto *Root = new QVBoxLayout(this);
  Root->setContentsMargins(0, 0, 0, 0);
  Root->setSpacing(0);
  auto *Menu = new QMenuBar(this);
  Root->setMenuBar(Menu);
  auto Act = [this](const QString &AText, const char *AName) {
    auto *A = new QAction(AText, this);
    A->setObjectName(QString::fromLatin1(AName));
    return A;
  };
  // Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+P go through the form's key handler; the menu shows them.
  ActYeniRapor = Act(QStringLiteral("Yeni Rapor\tCtrl+N"), "YeniRapor");
  ActYeniRapor->setToolTip(QStringLiteral("Yeni rapor dosyası oluştur"));
  ActYeniRapor->setIconText(QStringLiteral("Yeni"));
  ActYeniTextRapor = Act(QStringLiteral("Yeni Text Rapor"), "YeniTextRapor");
  ActYeniFatura = Act(QStringLiteral("Yeni Fatura-Fiş"), "YeniFatura");
  ActYeniTextFatura = Act(QStringLiteral("Yeni Text Fatura-Fiş"), "YeniTextFatura");
  ActDosyaAc = Act(QStringLiteral("Dosya Aç\tCtrl+O"), "DosyaAc");
  ActDosyaAc->setToolTip(QStringLiteral("Rapor dosyası aç"));
  ActDosyaAc->setIconText(QStringLiteral("Aç"));
  ActKaydet = Act(QStringLiteral("Kaydet\tCtrl+S"), "Kaydet");
  ActKaydet->setToolTip(QStringLiteral("Rapor dosyasını kaydet"));
  ActKaydet->setIconText(QStringLiteral("Kaydet"));
  ActFarkliKaydet = Act(QStringLiteral("Farklı Kaydet"), "FarkliKaydet");
  ActKapat = Act(QStringLiteral("Kapat"), "Kapat");
  ActOnizleme = Act(QStringLiteral("Önizleme (Ctrl+P)"), "Onizleme");
  ActYeniSayfa = Act(QStringLiteral("Ye&ni Sayfa"), "YeniSayfa");
  ActSayfaSil = Act(QStringLiteral("Sayfayı &Sil"), "SayfaSil");
  ActEtiketAyarla = Act(QStringLiteral("&Etiket Ayarla"), "EtiketAyarla");
  ActScript = Act(QStringLiteral("Pascal Script Düzenleyici"), "Script");
  ActKopyala = Act(QStringLiteral("Kopyala"), "Kopyala");
  ActKopyala->setToolTip(QStringLiteral("Seçili nesneyi kopyala"));
  ActKes = Act(QStringLiteral("Kes"), "Kes");
  ActKes->setToolTip(QStringLiteral("Seçili nesneyi kes"));
  ActYapistir = Act(QStringLiteral("Yapıştır"), "Yapistir");
  ActSil = Act(QStringLiteral("Sil"), "Sil");
  ActOneGetir = Act(QStringLiteral("Öne Getir"), "OneGetir");
  ActArkayaGonder = Act(QStringLiteral("Arkaya Gönder"), "ArkayaGonder");
  ActKarakterNo = Act(QStringLiteral("Otomatik Karakter No"), "KarakterNo");
  ActCetvel = Act(QStringLiteral("Cetvel göster"), "Cetvel");
  // The check states are set before the toggled signals are connected further down. Connected
  // earlier, setChecked would call SetRuler and SetGrid while DsnStage1 does not exist yet.
  ActCetvel->setCheckable(true);
  ActCetvel->setChecked(true);
  ActKilavuz = Act(QStringLiteral("Kılavuza hizala"), "Kilavuz");
  ActKilavuz->setCheckable(true);
  ActKilavuz->setChecked(true);

  QMenu *Dosya = Menu->addMenu(QStringLiteral("Dosya"));
  Dosya->addActions({ActYeniRapor, ActYeniTextRapor, ActYeniFatura, ActYeniTextFatura});
  Dosya->addSeparator();
  Dosya->addActions({ActDosyaAc, ActKaydet, ActFarkliKaydet});
  Dosya->addSeparator();
  Dosya->addActions({ActOnizleme, ActYeniSayfa, ActSayfaSil, ActEtiketAyarla});
  Dosya->addSeparator();
  Dosya->addAction(ActKapat);
  QMenu *Duzen = Menu->addMenu(QStringLiteral("Düzen"));
  Duzen->addActions({ActKopyala, ActKes, ActYapistir, ActSil});
  Duzen->addSeparator();
  Duzen->addActions({ActOneGetir, ActArkayaGonder, ActKarakterNo});
  QMenu *ScriptMenu = Menu->addMenu(QStringLiteral("Script"));
  ScriptMenu->addAction(ActScript);

  connect(ActYeniRapor, &QAction::triggered, this, [this] { YeniRapor(false); });
  connect(ActYeniTextRapor, &QAction::triggered, this, [this] { YeniRapor(true); });
  connect(ActYeniFatura, &QAction::triggered, this, [this] { YeniFatura(false); });
  connect(ActYeniTextFatura, &QAction::triggered, this, [this] { YeniFatura(true); });
  connect(ActDosyaAc, &QAction::triggered, this, [this] { DosyaAc(); });
  connect(ActKaydet, &QAction::triggered, this, [this] { Kaydet(); });
  connect(ActFarkliKaydet, &QAction::triggered, this, [this] { FarkliKaydet(); });
  connect(ActKapat, &QAction::triggered, this, [this] { Close(); });
  connect(ActOnizleme, &QAction::triggered, this, [this] { Onizleme(); });
  connect(ActYeniSayfa, &QAction::triggered, this, [this] { YeniSayfa(); });
  connect(ActSayfaSil, &QAction::triggered, this, [this] { SayfaSil(); });
  connect(ActEtiketAyarla, &QAction::triggered, this, [this] { EtiketAyarla(); });
  connect(ActScript, &QAction::triggered, this, [this] { ScriptDuzenle(); });
  // The stage is created further down; the lambdas read DsnStage1 when the action is triggered, so
  // connecting here is fine.
  connect(ActKopyala, &QAction::triggered, this, [this] { DsnStage1->CopySelection(); });
  connect(ActKes, &QAction::triggered, this, [this] { DsnStage1->CutSelection(); });
  connect(ActYapistir, &QAction::triggered, this, [this] { DsnStage1->PasteClipboard(); });
  connect(ActSil, &QAction::triggered, this, [this] { DsnStage1->DeleteSelection(); });
  connect(ActOneGetir, &QAction::triggered, this, [this] { OneGetir(true); });
  connect(ActArkayaGonder, &QAction::triggered, this, [this] { OneGetir(false); });
  connect(ActKarakterNo, &QAction::triggered, this, [this] { OtomatikKarakterNo(); });
  connect(ActCetvel, &QAction::toggled, this, [this](bool B) { SetRuler(B); });
  connect(ActKilavuz, &QAction::toggled, this, [this](bool B) { SetGrid(B); });

  // Main tool bar.
  ToolBarMain = new QToolBar(this);
  ToolBarMain->setObjectName(QStringLiteral("ToolBarMain"));
  ToolBarMain->addActions({ActYeniRapor, ActDosyaAc, ActKaydet});
  ToolBarMain->addSeparator();
  ToolBarMain->addActions({ActKes, ActKopyala, ActYapistir});
  ToolBarMain->addSeparator();
  ToolBarMain->addActions({ActOnizleme, ActCetvel, ActKilavuz});
  auto *BtnKapat = new QToolButton(this);
  BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
  BtnKapat->setText(QStringLiteral("&Kapat"));
  connect(BtnKapat, &QToolButton::clicked, this, [this] { Close(); });
  ToolBarMain->addWidget(BtnKapat);
  Root->addWidget(ToolBarMain);

  // Alignment bar.
  ToolBarAlignment = new QToolBar(this);
  ToolBarAlignment->setObjectName(QStringLiteral("ToolBarAlignment"));
  const char *AlignHints[] = {"Sol tarafa hizala",           "Yatay olarak hizala",  "Yatay olarak ortala",
                              "Yatay olarak eşit aralık ver", "Sağ tarafa hizala",    "Aynı genişliği ver",
                              "Üst tarafa hizala",           "Dikey olarak hizala",  "Dikey olarak ortala",
                              "Dikey olarak eşit boşluk ver", "Alt tarafa hizala",   "Aynı yüksekliği ver"};
  const char *AlignTexts[] = {"|<", "-|-", "<|>", "|_|", ">|", "<->", "^", "=", "^v", "[=]", "_", "<^>"};
  // The index is the command number: Align casts it to TDzAlign, and ZReportDuzenle picks a button
  // by its position. The order of both arrays must therefore stay in step with that enumeration.
  for (int I = 0; I < 12; ++I) {
    auto *A = new QAction(QString::fromLatin1(AlignTexts[I]), this);
    A->setObjectName(QStringLiteral("Align%1").arg(I));
    A->setToolTip(QString::fromUtf8(AlignHints[I]));
    connect(A, &QAction::triggered, this, [this, I] { Align(I); });
    ToolBarAlignment->addAction(A);
    AlignmentActions.append(A);
  }
  Root->addWidget(ToolBarAlignment);

  // Toolbox (buttons 90 × 50, captions shown).
  DsnPanel1 = new QToolBar(this);
  DsnPanel1->setObjectName(QStringLiteral("DsnPanel1"));
  ArrowButton1 = new QToolButton(this);
  ArrowButton1->setObjectName(QStringLiteral("ArrowButton1"));
  ArrowButton1->setText(QStringLiteral("Seç"));
  ArrowButton1->setToolTip(QStringLiteral("Seçme modu"));
  ArrowButton1->setCheckable(true);
  ArrowButton1->setChecked(true);
  ArrowButton1->setFixedSize(90, 50);
  DsnPanel1->addWidget(ArrowButton1);
  Root->addWidget(DsnPanel1);

  // Body: the inspector at the left, the tabs and the surface.
  auto *Body = new QHBoxLayout;
  Body->setSpacing(2);
  auto *Left = new QWidget(this);
  Left->setObjectName(QStringLiteral("Panel1"));
  Left->setFixedWidth(260);
  auto *LeftL = new QVBoxLayout(Left);
  LeftL->setContentsMargins(5, 2, 5, 2);
  LblSecili = new QLabel(Left);
  LblSecili->setObjectName(QStringLiteral("LblSecili"));
  LblSecili->hide();
  ComboBox1 = new QComboBox(Left);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  LeftL->addWidget(LblSecili);
  LeftL->addWidget(ComboBox1);
  Inspector = new TDizaynInspector(this, Left);
  LeftL->addWidget(Inspector, 1);
  Body->addWidget(Left);
  // The activated signal comes from a user's choice and not from setCurrentIndex, so
  // SelectionChanged can set the combo without starting a new selection.
  connect(ComboBox1, &QComboBox::activated, this, [this](int I) {
    if (TDkrpComponent *C = DsnStage1->FindDocComponent(ComboBox1->itemText(I)))
      DsnStage1->Select(C);
  });

  auto *Right = new QVBoxLayout;
  Right->setSpacing(0);
  TabControl1 = new QTabBar(this);
  TabControl1->setObjectName(QStringLiteral("TabControl1"));
  TabControl1->setExpanding(false);
  // Unlike the combo's signal, this one also fires when code changes the index. TabControlDuzenle
  // and YeniSayfaOf block it for that reason.
  connect(TabControl1, &QTabBar::currentChanged, this, [this](int) { TabControl1Change(); });
  Right->addWidget(TabControl1);
  auto *Grid = new QGridLayout;
  Grid->setSpacing(0);
  Panel5 = new QWidget(this);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  Panel5->setAutoFillBackground(true);
  Panel5->installEventFilter(this);
  DsnStage1 = new TDizaynStage(Panel5);
  // The stage holds a plain pointer to the tree that FDocument owns, so LoadFromFile must set it
  // again after replacing the tree.
  DsnStage1->Document = FDocument.get();
  DsnStage1->installEventFilter(this);
  ScrollBarH = new QScrollBar(Qt::Horizontal, this);
  ScrollBarH->setObjectName(QStringLiteral("ScrollBarH"));
  ScrollBarV = new QScrollBar(Qt::Vertical, this);
  ScrollBarV->setObjectName(QStringLiteral("ScrollBarV"));
  ScrollBarH->setPageStep(10);
  ScrollBarV->setPageStep(10);
  // Scrolling moves the stage inside Panel5: a bar value of 30 puts its left edge at -30.
  connect(ScrollBarH, &QScrollBar::valueChanged, this, [this](int V) { DsnStage1->move(-V, DsnStage1->y()); });
  connect(ScrollBarV, &QScrollBar::valueChanged, this, [this](int V) { DsnStage1->move(DsnStage1->x(), -V); });
  Grid->addWidget(Panel5, 0, 0);
  Grid->addWidget(ScrollBarV, 0, 1);
  Grid->addWidget(ScrollBarH, 1, 0);
  Right->addLayout(Grid, 1);
  Body->addLayout(Right, 1);
  Root->addLayout(Body, 1);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  Root->addWidget(StatusBar1);

  // Context menu of the surface.
  DsnStage1->setContextMenuPolicy(Qt::ActionsContextMenu);
  DsnStage1->addActions({ActKopyala, ActKes, ActYapistir, ActSil, ActOneGetir, ActArkayaGonder, ActKarakterNo});

  DsnStage1->OnChangeSelected = [this] { SelectionChanged(); };
  DsnStage1->OnControlCreate = [this](TDkrpComponent *C) {
    // The name has to be in the list before the control is selected, because SelectionChanged
    // looks it up there with findText.
    ComboBox1->addItem(C->Name());
    // A data field keeps its tag: its "Karakter" value (a pasted copy).
    if (!dynamic_cast<TQRDBText *>(C))
      C->SetTag(0);
    // With several controls selected the selection is left as it is; otherwise the new control
    // takes it over.
    if (DsnStage1->Targets().isEmpty() || (DsnStage1->Targets().size() == 1))
      DsnStage1->Select(C);
    SetModified();
    UyariGoster();
  };
  DsnStage1->OnMoveResize = [this] {
    Inspector->SetItemIndex(FItemIndex);
    SetModified();
    UyariGoster();
  };
  DsnStage1->OnDeleteQuery = [this](TDkrpComponent *C) { return DeleteQuery(C); };
  // Checking the arrow runs the toggled handler set in CreateTemplates, which releases the toolbox
  // buttons and clears the armed template. One click on a toolbox button thus places one control.
  DsnStage1->OnPlaced = [this] { ArrowButton1->setChecked(true); };
}

// Each table row becomes a template component and a toolbox button that arms the stage with it.
// Width and height are pixels for band report controls and character cells for the text report
// ones. The "Dpst_TZr" and "Dpst_TlZR" name prefixes matter: ZReportDuzenle uses them to tell
// which buttons belong to text reports.
void TDizaynAnaF::CreateTemplates() {
  struct TTpl {
    const char *Hint, *Name, *Class;
    int W, H;
    std::function<void(TDkrpComponent *)> Set;
  };
  auto Label = [](TDkrpComponent *C, bool ATransparent) {
    C->SetIntProp(QStringLiteral("Color"), 0xFFFFFF);
    C->SetTextProp(QStringLiteral("Font.Name"), QStringLiteral("Tahoma"));
    C->SetIntProp(QStringLiteral("Font.Size"), 8);
    C->SetBoolProp(QStringLiteral("Transparent"), ATransparent);
    C->SetBoolProp(QStringLiteral("WordWrap"), true);
  };
  QImage Picture(61, 62, QImage::Format_RGB32);
  Picture.fill(QColor(0xE0, 0xE8, 0xF0));
  // The setters capture Label and Picture by reference. That holds because they run in the loop
  // below, while both locals are still alive, and the table ends with this function.
  const std::vector<TTpl> Table = {
      {"Metin ekle", "Dpst_TQRLabel", "TQRLabel", 81, 13,
       [&](TDkrpComponent *C) {
         Label(C, true);
         C->SetTextProp(QStringLiteral("Caption"), QStringLiteral("Metin"));
         C->SetBoolProp(QStringLiteral("AutoSize"), false);
         C->SetBoolProp(QStringLiteral("AutoStretch"), false);
         C->SetIdentProp(QStringLiteral("Alignment"), QStringLiteral("taLeftJustify"));
       }},
      {"Dikey metin ekle", "Dpst_TQRLabelDikey", "TQRPLabel", 22, 100,
       [&](TDkrpComponent *C) {
         Label(C, false);
         C->SetTextProp(QStringLiteral("Caption"), QStringLiteral("Dikey Metin"));
         C->SetIntProp(QStringLiteral("Angle"), 900);
       }},
      {"Veri alanı ekle", "Dpst_TQRDbText", "TQRDBText", 84, 13, [&](TDkrpComponent *C) { Label(C, true); }},
      {"DB bağlantılı dikey metin ekle", "Dpst_TQRPDBText", "TQRPDBText", 15, 98,
       [&](TDkrpComponent *C) {
         Label(C, false);
         C->SetIntProp(QStringLiteral("Angle"), 900);
       }},
      {"Expression ekle", "Dpst_TQRExpr", "TQRExpr", 89, 13,
       [&](TDkrpComponent *C) {
         Label(C, true);
         C->SetBoolProp(QStringLiteral("ResetAfterPrint"), false);
       }},
      {"Sistem bilgisi ekle", "Dpst_TQRSysData", "TQRSysData", 89, 17,
       [&](TDkrpComponent *C) {
         Label(C, false);
         C->SetIdentProp(QStringLiteral("Data"), QStringLiteral("qrsDate"));
       }},
      {"Çok satırlı metin ekle", "Dpst_TQRMemo", "TQRMemo", 105, 57,
       [&](TDkrpComponent *C) {
         Label(C, true);
         C->SetLinesProp(QStringLiteral("Lines"), {QStringLiteral("Memo")});
       }},
      {"Şekil ekle", "Dpst_TQRShape", "TQRShape", 65, 25,
       [&](TDkrpComponent *C) { C->SetIdentProp(QStringLiteral("Shape"), QStringLiteral("qrsRectangle")); }},
      {"Resim ekle", "Dpst_TQRResim", "TQRImage", 61, 62,
       [&](TDkrpComponent *C) { C->SetValue(QStringLiteral("Picture.Data"), DzPictureData(Picture)); }},
      {"DB Resim ekle", "Dpst_TQRDBImage", "TQRDBImage", 105, 105, nullptr},
      {"Alt detay ekle", "Dpst_TQRSubDetail", "TQRSubDetail", 718, 40,
       [&](TDkrpComponent *C) {
         C->SetBoolProp(QStringLiteral("PrintBefore"), false);
         C->SetBoolProp(QStringLiteral("PrintIfEmpty"), false);
       }},
      {"Band ekle", "Dpst_TQRBand", "TQRBand", 718, 40,
       [&](TDkrpComponent *C) { C->SetIdentProp(QStringLiteral("BandType"), QStringLiteral("rbTitle")); }},
      {"DB bağlantılı barkod ekle", "Dpst_StDbBarCode", "TStDbBarCode", 225, 75,
       [&](TDkrpComponent *C) {
         C->SetIdentProp(QStringLiteral("BarcodeType"), QStringLiteral("bcEAN_13"));
         C->SetBoolProp(QStringLiteral("AddCheckChar"), true);
         C->SetBoolProp(QStringLiteral("ShowCode"), true);
         C->SetBoolProp(QStringLiteral("TallGuardBars"), true);
         C->SetIntProp(QStringLiteral("BarColor"), 0);
         C->SetIntProp(QStringLiteral("Color"), 0xFFFFFF);
       }},
      {"Barkod ekle", "Dpst_StBarCode", "TStBarCode", 161, 81,
       [&](TDkrpComponent *C) {
         C->SetIdentProp(QStringLiteral("BarcodeType"), QStringLiteral("bcEAN_13"));
         C->SetTextProp(QStringLiteral("Code"), QStringLiteral("123456789012"));
         C->SetBoolProp(QStringLiteral("AddCheckChar"), true);
         C->SetBoolProp(QStringLiteral("ShowCode"), true);
         C->SetTextProp(QStringLiteral("Font.Name"), QStringLiteral("Tahoma"));
       }},
      {"Karekod ekle", "Dpst_TQrDataMatrixBarcode", "TQrDataMatrixBarcode", 81, 75,
       [&](TDkrpComponent *C) {
         C->SetIntProp(QStringLiteral("Module"), 1);
         C->SetIdentProp(QStringLiteral("QrBarcodeType"), QStringLiteral("qrDmQrCode"));
       }},
      {"DB bağlantılı karekod ekle", "Dpst_TQrDBDataMatrixBarcode", "TQrDBDataMatrixBarcode", 79, 75,
       [&](TDkrpComponent *C) {
         C->SetIntProp(QStringLiteral("Module"), 1);
         C->SetIdentProp(QStringLiteral("QrBarcodeType"), QStringLiteral("qrDmQrCode"));
       }},
      {"Data alanı veya metin ekle", "Dpst_TZrLabel", "TZRLabel", 14, 1,
       [&](TDkrpComponent *C) { C->SetTextProp(QStringLiteral("Caption"), QStringLiteral("Metin")); }},
      {"Sistem bilgisi ekle", "Dpst_TZrSystemLabel", "TZRSystemLabel", 14, 1, nullptr},
      {"Toplam Değer Alanı Ekle", "Dpst_TlZRTotalLabel", "TZRTotalLabel", 11, 1,
       [&](TDkrpComponent *C) { C->SetIdentProp(QStringLiteral("Kind"), QStringLiteral("tkSum")); }},
  };
  for (const TTpl &T : Table) {
    TDkrpComponent *C = CreateDkrpComponent(QString::fromLatin1(T.Class), FTemplates.get());
    C->SetName(QString::fromLatin1(T.Name));
    // Tag -100 marks a template; Pages, IsZReport, NewReport and AddComponentsCombo pass over a
    // component that carries it.
    C->SetTag(-100);
    DizaynLayout::SetRect(C, QRect(0, 0, T.W, T.H));
    if (T.Set)
      T.Set(C);
    auto *B = new QToolButton(this);
    B->setObjectName(QStringLiteral("Btn") + C->Name());
    B->setToolTip(QString::fromUtf8(T.Hint));
    B->setProperty("GeneName", C->Name());
    B->setCheckable(true);
    B->setToolButtonStyle(Qt::ToolButtonTextOnly);
    DzToolboxCaption(B, QString::fromUtf8(T.Hint));
    DsnPanel1->addWidget(B);
    ToolboxButtons.append(B);
    // The buttons are in no exclusive group, so the handler does that work. A click on the button
    // already checked unchecks it first, and the loop checks it again, so it stays armed.
    connect(B, &QToolButton::clicked, this, [this, B, C] {
      for (QToolButton *O : ToolboxButtons)
        O->setChecked(O == B);
      // This fires the arrow's toggled handler with false, which returns at once; the template
      // armed on the next line is not cleared.
      ArrowButton1->setChecked(false);
      DsnStage1->ArmedTemplate = C;
    });
  }
  connect(ArrowButton1, &QToolButton::toggled, this, [this](bool On) {
    if (!On)
      return;
    for (QToolButton *O : ToolboxButtons)
      O->setChecked(false);
    DsnStage1->ArmedTemplate = nullptr;
  });
  // The template pages (a band page with a sub-detail and a band, a text page).
  auto *TplPage = new TQuickRep(FTemplates.get());
  TplPage->SetName(QStringLiteral("Dpst_TQuickRep"));
  TplPage->SetTag(-100);
  auto *TplZ = new TZReport(FTemplates.get());
  TplZ->SetName(QStringLiteral("Dpst_TZReport"));
  TplZ->SetTag(-100);
  // The barcode picture of the run engine: kept hidden, no button copies it.
  auto *BarcodeImage = new TDkQrBarcodeImage(FTemplates.get());
  BarcodeImage->SetName(QStringLiteral("DkQrBarcodeImage1"));
  BarcodeImage->SetTag(-100);
}

// --- Showing and loading.

void TDizaynAnaF::DoShow() {
  TForm::DoShow();
  if (FLoaded)
    return;
  // A form that is hidden and shown again must not load the file a second time, which would
  // discard the edits.
  FLoaded = true;
  // 1.
  if (Application && Application->MainForm())
    SetCaption(Application->MainForm()->windowTitle());
  // 2.
  if (FDkRaporComponent)
    DkGenel = FDkRaporComponent->DkGenel;
  if (DkGenel) {
    DkGenel->ControlDilYukle(this);
    Inspector->BoolNo = _(QStringLiteral("Yok"));
    Inspector->BoolYes = _(QStringLiteral("Var"));
    Kaydedilsinmi = _(QStringLiteral("Değişiklikler kaydedilsin mi?"));
  }
  // 3. The built-in empty page.
  CreatePage(false, QStringLiteral("Report1"));
  // This page remains when there is no file or the file cannot be read, so the surface has
  // something to edit in those cases too.
  ActiveReport = static_cast<TQuickRep *>(FDocument->FindComponent(QStringLiteral("Report1")));
  ActiveZReport = nullptr;
  AddComponentsCombo();
  TabControlDuzenle();
  // 4.
  bool Load = false;
  QString Plain = Filename;
  if (Filename.contains(QStringLiteral("database:")) && FDkRaporComponent && FDkRaporComponent->DkDBDosya) {
    // A result equal to the bare name counts as not resolved, and then the empty page stays.
    // Filename keeps its "database:" prefix while Plain is read, so that Kaydet writes back to the
    // database.
    const QString Resolved = FDkRaporComponent->ResolveFile(Filename);
    if (Resolved != DzDatabaseName(Filename) && QFileInfo::exists(Resolved)) {
      Plain = Resolved;
      Load = true;
      ActFarkliKaydet->setVisible(false);
    }
  } else
    Load = !Filename.isEmpty() && QFileInfo::exists(Filename);
  if (Load && LoadFromFile(Plain))
    AfterLoad();
  TabControl1Change();
  ShowFilename();
  // 6.
  ZReportDuzenle();
  // Comes after ZReportDuzenle, which may hide the alignment bar and so change the height that is
  // added up.
  SizeToPage();
}

void TDizaynAnaF::SizeToPage() {
  // Opened without a size of its caller's: as large as the page needs beside the inspector
  // and under the bars (the screen's available area at most), in the middle of the screen.
  QScreen *S = screen() ? screen() : QGuiApplication::primaryScreen();
  // A size other than the constructor's was set by the caller and is respected.
  if (!S || size() != FMadeSize)
    return;
  const QRect A = S->availableGeometry();
  // Hidden bars take no height. The test is isHidden rather than isVisible because children of a
  // window not yet on screen do not count as visible.
  int Bars = 0;
  for (QWidget *W : std::initializer_list<QWidget *>{layout()->menuBar(), ToolBarMain, ToolBarAlignment, DsnPanel1,
                                                      TabControl1, StatusBar1})
    if (W && !W->isHidden())
      Bars += W->sizeHint().height();
  const QSize Page = DsnStage1->size();
  const int Margin = 8;
  const QSize Need(findChild<QWidget *>(QStringLiteral("Panel1"))->width() + Page.width() +
                       ScrollBarV->sizeHint().width() + Margin,
                   Bars + Page.height() + ScrollBarH->sizeHint().height() + Margin);
  // (The window's frame, where the desktop gives it one, counts against the screen.)
  if (!windowHandle())
    create();
  // Frame margins are known from the native window, which is why it is created first if need be.
  const QMargins M = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  const QSize Frame(M.left() + M.right(), M.top() + M.bottom());
  // With 1366 × 728 available, a frame of 2 × 30 and a need of 1100 × 1400, the size becomes 1100
  // × 698. The window then starts 132 pixels from the left and at the top edge; scroll bars serve
  // the rest.
  const QSize Size = Need.boundedTo(A.size() - Frame);
  resize(Size);
  move(A.left() + (A.width() - Size.width() - Frame.width()) / 2,
       A.top() + (A.height() - Size.height() - Frame.height()) / 2);
}

bool TDizaynAnaF::LoadFromFile(const QString &AFileName) {
  // The file is read into a new tree, so a failure halfway leaves the report on screen untouched.
  auto Fresh = std::make_unique<TComponent>();
  try {
    LoadDkrpReport(AFileName, Fresh.get());
  } catch (const Exception &E) {
    // Why, in the reader's words, below the line of the file that cannot be read.
    MessageBox(AFileName + QStringLiteral(" can not be read") + QStringLiteral("\r\n") + E.Message, Caption(),
               MB_ICONERROR);
    return false;
  }
  // Everything that points into the old tree is released here, because the assignment to FDocument
  // below destroys it.
  DsnStage1->SetPage(nullptr);
  Inspector->ForgetEditor();
  ActiveReport = nullptr;
  ActiveZReport = nullptr;
  FDocument = std::move(Fresh);
  DsnStage1->Document = FDocument.get();
  return true;
}

void TDizaynAnaF::AfterLoad() {
  ActiveReport = nullptr;
  ActiveZReport = nullptr;
  if (DkGenel)
    DkGenel->ControlDilYukle(this);
  // A file without a "Report1" leaves both pointers null for the moment; TabControl1Change then
  // takes the page of the first tab.
  TComponent *R1 = FDocument->FindComponent(QStringLiteral("Report1"));
  if (auto *Q = dynamic_cast<TQuickRep *>(R1))
    ActiveReport = Q;
  else if (auto *Z = dynamic_cast<TZReport *>(R1))
    ActiveZReport = Z;
  AddComponentsCombo();
  TabControlDuzenle();
  if (TabControl1->count() > 0)
    TabControl1->setCurrentIndex(0);
  // Called directly because setCurrentIndex sends no signal when the first tab is already the
  // current one.
  TabControl1Change();
  ShowFilename();
}

void TDizaynAnaF::ShowFilename() { StatusBar1->showMessage(Filename); }

void TDizaynAnaF::UyariGoster() {
  // A control the drag took out of its band's printable area is named in the status bar
  // (it would print cut or not at all); otherwise the bar shows the file again.
  QStringList Disarida;
  for (TDkrpComponent *C : DsnStage1->Targets()) {
    // An empty area means there is nothing to measure against, so that component is passed over.
    const QRectF Alan = DizaynLayout::PrintableOf(C);
    if (Alan.isEmpty())
      continue;
    const QRectF R = DizaynLayout::RectMm(C);
    // A hundredth of a millimetre of tolerance absorbs rounding: with a limit of 190, a right edge
    // at 190.005 passes and one at 190.02 is reported.
    constexpr double Pay = 0.01;
    if (R.left() < -Pay || R.top() < -Pay || R.right() > Alan.right() + Pay || R.bottom() > Alan.bottom() + Pay)
      Disarida << C->Name();
  }
  if (Disarida.isEmpty())
    ShowFilename();
  else
    StatusBar1->showMessage(QStringLiteral("Dikkat: %1 yazdırılabilir alanın dışına taşıyor.")
                                .arg(Disarida.join(QStringLiteral(", "))));
}

// Makes a page with its detail band, owned by FDocument, and nothing more. The caller sets the
// active pointer and rebuilds the tabs and the component list.
TDkrpComponent *TDizaynAnaF::CreatePage(bool AText, const QString &AName) {
  if (AText) {
    auto *Z = new TZReport(FDocument.get());
    Z->SetName(AName);
    Z->Bands()->SetHasDetail(true);
    Z->SetBoolProp(QStringLiteral("ContinuousPaper"), true);
    auto *D = new TZRBand(Z);
    D->SetName(DsnStage1->UniqueName(QStringLiteral("ZRBand")));
    D->SetBandType(QStringLiteral("zbtDetail"));
    D->SetHeight(1);
    return Z;
  }
  auto *Q = new TQuickRep(FDocument.get());
  Q->SetName(AName);
  Q->SetUnits(QStringLiteral("MM"));
  Q->Page()->SetPaperSize(QStringLiteral("A4"));
  Q->Page()->SetOrientation(QStringLiteral("poPortrait"));
  Q->Bands()->SetHasDetail(true);
  auto *D = new TQRBand(Q);
  D->SetName(DsnStage1->UniqueName(QStringLiteral("DetailBand")));
  D->SetBandType(QStringLiteral("rbDetail"));
  DizaynLayout::SetRect(D, QRect(0, 0, 718, 38));
  return Q;
}

// --- Document state.

bool TDizaynAnaF::IsZReport() const {
  // One text page makes the whole document a text report. A document without pages counts as a
  // band report.
  for (int I = 0; I < FDocument->ComponentCount(); ++I)
    if (auto *Z = dynamic_cast<TZReport *>(FDocument->Components(I)); Z && Z->Tag() != -100)
      return true;
  return false;
}

bool TDizaynAnaF::IsFatura() const {
  const TDkrpComponent *P = IsZReport() ? static_cast<TDkrpComponent *>(ActiveZReport)
                                        : static_cast<TDkrpComponent *>(ActiveReport);
  if (!P)
    return false;
  // An invoice is recognised by a line such as "HAREKETSAYISI=40" in the hint of the active page,
  // in either letter case. The test for "=" is needed because section returns the whole line when
  // there is none.
  for (const QString &L : P->Hint().split(QRegularExpression(QStringLiteral("\r\n|\n"))))
    if (L.section(QLatin1Char('='), 0, 0).compare(QStringLiteral("HAREKETSAYISI"), Qt::CaseInsensitive) == 0 &&
        L.contains(QLatin1Char('=')))
      return true;
  return false;
}

// Page width and height count characters; the product with the cell size is in pixels.
QPoint TDizaynAnaF::GetZReportSize(TZReport *Report) const {
  if (!Report)
    return {0, 0};
  return {Report->PageWidth() * TDizaynStage::CharWidth, Report->PageHeight() * TDizaynStage::CharHeight};
}

// Fits menus and toolbox to the kind of document. It has to run again whenever that kind or the
// invoice hint changes, since nothing calls it automatically.
void TDizaynAnaF::ZReportDuzenle() {
  const bool T = IsZReport(), F = IsFatura();
  ToolBarAlignment->setVisible(!T);
  ActEtiketAyarla->setVisible(!T && !F);
  for (QToolButton *B : ToolboxButtons) {
    const QString G = B->property("GeneName").toString();
    const bool TextButton = G.startsWith(QStringLiteral("Dpst_TZr")) || G.startsWith(QStringLiteral("Dpst_TlZR"));
    B->setEnabled(TextButton ? T : !T);
  }
  ActCetvel->setEnabled(!T);
  ActKilavuz->setEnabled(!T);
  // Position 10 in BuildForm's order is "Alt tarafa hizala".
  AlignmentActions[10]->setEnabled(!T);
  // Invoice layouts have a single page, so adding and deleting pages is not offered.
  ActYeniSayfa->setVisible(!F);
  ActSayfaSil->setVisible(!F);
}

void TDizaynAnaF::TabControlDuzenle() {
  // Removing and adding tabs would otherwise switch pages at every step. Because the signal is
  // held back, callers run TabControl1Change themselves when the page on show has to follow.
  const QSignalBlocker B(TabControl1);
  const QString Was = TabControl1->currentIndex() >= 0 ? TabControl1->tabText(TabControl1->currentIndex()) : QString();
  while (TabControl1->count() > 0)
    TabControl1->removeTab(0);
  // The tab that was current is found again by its text; if its page is gone, the first tab
  // becomes current.
  int Keep = 0;
  for (TDkrpComponent *P : Pages()) {
    if (P->Name() == Was)
      Keep = TabControl1->count();
    TabControl1->addTab(P->Name());
  }
  if (TabControl1->count() > 0)
    TabControl1->setCurrentIndex(Keep);
}

void TDizaynAnaF::TabControl1Change() {
  const int I = TabControl1->currentIndex();
  // The tab text is the key to the page, so a renamed page needs its tabs rebuilt. A text that
  // matches nothing leaves the present page in place.
  TDkrpComponent *P = I >= 0 ? dynamic_cast<TDkrpComponent *>(FDocument->FindComponent(TabControl1->tabText(I))) : nullptr;
  if (!P)
    return;
  // The selection belongs to the page being left and is dropped before the active pointers change.
  DsnStage1->ClearSelection();
  if (auto *Z = dynamic_cast<TZReport *>(P)) {
    ActiveZReport = Z;
    ActiveReport = nullptr;
  } else {
    ActiveReport = static_cast<TQuickRep *>(P);
    ActiveZReport = nullptr;
  }
  // The active pointers must be set by now: AddComponentsCombo and SizeStage below both work from
  // ActivePage.
  DsnStage1->SetPage(P);
  AddComponentsCombo();
  const int Idx = ComboBox1->findText(P->Name());
  ComboBox1->setCurrentIndex(Idx);
  DsnStage1->Select(P);
  SizeStage();
  DsnStage1->ShowRuler = ActCetvel->isChecked();
}

void TDizaynAnaF::AddComponentsCombo() {
  ComboBox1->clear();
  TDkrpComponent *P = ActivePage();
  if (!P)
    return;
  if (P->Visible() && P->Tag() != -100)
    ComboBox1->addItem(P->Name());
  // Lists parents before their children. A component that is hidden or tagged loses its own entry,
  // but its children are still visited.
  std::function<void(TDkrpComponent *)> Walk = [&](TDkrpComponent *C) {
    for (TDkrpComponent *K : C->Children()) {
      if (K->Visible() && K->Tag() != -100)
        ComboBox1->addItem(K->Name());
      Walk(K);
    }
  };
  Walk(P);
}

// Runs from the message queue, after the deletion that DeleteQuery allowed has finished, so the
// rebuilt list no longer names the deleted control. The first entry, normally the page itself,
// becomes the selection.
void TDizaynAnaF::DeleteMessage() {
  SetModified();
  AddComponentsCombo();
  if (ComboBox1->count() > 0) {
    ComboBox1->setCurrentIndex(0);
    if (TDkrpComponent *C = DsnStage1->FindDocComponent(ComboBox1->itemText(0)))
      DsnStage1->Select(C);
  }
}

void TDizaynAnaF::SelectionChanged() {
  // With nothing selected neither branch runs, and combo, label and inspector keep what they show.
  const QList<TDkrpComponent *> &T = DsnStage1->Targets();
  if (T.size() == 1) {
    ComboBox1->show();
    LblSecili->hide();
    ComboBox1->setCurrentIndex(ComboBox1->findText(T.first()->Name()));
  } else if (T.size() > 1) {
    ComboBox1->hide();
    LblSecili->show();
    LblSecili->setText(QString::number(T.size()) + QStringLiteral(" adet nesne secili"));
  }
  // FItemIndex carries the inspector row over, so the same property stays in view from one control
  // to the next.
  if (!T.isEmpty())
    Inspector->SetItemIndex(FItemIndex);
}

// Decides whether the stage may delete a component. The active page is refused unless NewReport
// has lifted FProtectActive for the moment. The clean-up is posted instead of called because the
// component still exists at this point.
bool TDizaynAnaF::DeleteQuery(TDkrpComponent *C) {
  if (FProtectActive && C == ActivePage())
    return false;
  if (!FSuppressDeleteMessage)
    PostMessage(Handle(), DzDeleteMessage);
  return true;
}

void TDizaynAnaF::SizeStage() {
  if (TDkrpComponent *P = ActivePage())
    DsnStage1->resize(TDizaynStage::BandPageSize(P) + QSize(20, 20));
  // Called in any case, because resizing to the same size sends no resize event.
  ScrollBarDuzenle();
}

void TDizaynAnaF::ScrollBarDuzenle() {
  // A stage 814 pixels wide in a panel of 600 leaves 214 to scroll, and at 214 the right edges
  // meet. When the page fits, the stage is also moved back to 0 by hand, as setValue sends no
  // signal if the value was 0 already.
  const int Dw = DsnStage1->width() - Panel5->width();
  if (Dw > 0) {
    ScrollBarH->setMaximum(Dw);
    ScrollBarH->show();
  } else {
    ScrollBarH->setMaximum(100);
    ScrollBarH->setValue(0);
    DsnStage1->move(0, DsnStage1->y());
    ScrollBarH->hide();
  }
  const int Dh = DsnStage1->height() - Panel5->height();
  if (Dh > 0) {
    ScrollBarV->setMaximum(Dh);
    ScrollBarV->show();
  } else {
    ScrollBarV->setMaximum(100);
    ScrollBarV->setValue(0);
    DsnStage1->move(DsnStage1->x(), 0);
    ScrollBarV->hide();
  }
}

bool TDizaynAnaF::eventFilter(QObject *O, QEvent *E) {
  // Either size changes the scroll range. The event is passed on afterwards, so the widgets still
  // handle it.
  if ((O == Panel5 || O == DsnStage1) && E->type() == QEvent::Resize)
    ScrollBarDuzenle();
  return TForm::eventFilter(O, E);
}

void TDizaynAnaF::wheelEvent(QWheelEvent *E) {
  ScrollBarV->setValue(ScrollBarV->value() - E->angleDelta().y());
  E->accept();
}

// --- Saving.

void TDizaynAnaF::SaveToFile(const QString &AFileName) {
  // Takes every report component at the top of the document, not just pages: the hidden script
  // memo has to reach the file too. Errors are thrown on to the caller, which shows them.
  QList<TDkrpComponent *> All;
  for (int I = 0; I < FDocument->ComponentCount(); ++I)
    if (auto *C = dynamic_cast<TDkrpComponent *>(FDocument->Components(I)))
      All.append(C);
  SaveDkrpReport(AFileName, All);
}

bool TDizaynAnaF::SaveDatabase() {
  TDkDBResDosya *D = FDkRaporComponent ? FDkRaporComponent->DkDBDosya.Get() : nullptr;
  TDkGenelCmp *G = FDkRaporComponent ? FDkRaporComponent->DkGenel.Get() : nullptr;
  if (!D || !G)
    return false;
  const QString Name = DzDatabaseName(Filename);
  TDataSet *Q = D->KayitQuery();
  G->DataSetAcInt(Q, {FDkRaporComponent->DkDbDosyaProgramTanimi + QStringLiteral("_1")});
  bool Found = false;
  // The loop stops with the query standing on the matching row. The position matters, because the
  // FILEDATA field written below is the one of the current row.
  for (Q->First(); !Q->Eof(); Q->Next())
    if (TField *F = Q->FindField(QStringLiteral("DOSYAADI")); F && F->AsString() == Name) {
      Found = true;
      break;
    }
  if (!Found)
    return false;
  // The report goes to a temporary file of the same name first, since GDBAddEditFile takes a file
  // to store in the field.
  const QString Temp = G->TempDizini() + Name;
  SaveToFile(Temp);
  G->GDBAddEditFile(Temp, QString(), dynamic_cast<TBlobField *>(Q->FieldByName(QStringLiteral("FILEDATA"))), false, 0,
                    true, QString(), 0, true);
  G->TrsCommit(D->AdConnection());
  return true;
}

// Returns true only after a completed save; AskSave relies on this to keep the form open when
// saving failed or the file dialog was cancelled.
bool TDizaynAnaF::Kaydet() {
  try {
    if (!Filename.isEmpty()) {
      if (Filename.contains(QStringLiteral("database:")) && FDkRaporComponent && FDkRaporComponent->DkDBDosya) {
        // A row that is not there: nothing is written, the report stays modified.
        if (!SaveDatabase())
          return false;
      } else
        SaveToFile(Filename);
      Modified = false;
    } else {
      const QString F = DzFileDialog(this, true);
      if (F.isEmpty())
        return false;
      // Filename is taken after the write, so an exception here leaves the report unnamed and
      // still modified.
      SaveToFile(F);
      Filename = F;
      ShowFilename();
      Modified = false;
    }
  } catch (const Exception &E) {
    MesajBilgi(E.Message);
    return false;
  }
  // 3.
  if (TDkrpComponent *P = ActivePage()) {
    ComboBox1->setCurrentIndex(ComboBox1->findText(P->Name()));
    DsnStage1->Select(P);
  }
  return true;
}

bool TDizaynAnaF::FarkliKaydet() {
  const QString F = DzFileDialog(this, true);
  if (F.isEmpty())
    return false;
  try {
    SaveToFile(F);
  } catch (const Exception &E) {
    MesajBilgi(E.Message);
    return false;
  }
  // Reached only after a successful write; from now on Kaydet goes to the new file.
  Filename = F;
  ShowFilename();
  Modified = false;
  return true;
}

bool TDizaynAnaF::AskSave() {
  // True means the caller may discard the document: it was unchanged, has been saved, or the user
  // answered no. Cancel and a failed save give false.
  if (!Modified)
    return true;
  const int A = MessageBox(Kaydedilsinmi, Caption(), MB_YESNOCANCEL | MB_ICONINFORMATION);
  if (A == IDCANCEL)
    return false;
  if (A == IDYES)
    // The same save as "Kaydet": a "database:" report goes back into the database.
    return Kaydet();
  return true;
}

void TDizaynAnaF::CloseQuery(bool &CanClose) {
  CanClose = AskSave();
  if (!CanClose)
    return;
  // From here on the close is agreed, so the editors let go of the components. Clearing Modified
  // keeps a second close query from asking again.
  Inspector->ForgetEditor();
  DsnStage1->SetPage(nullptr);
  ActiveReport = nullptr;
  ActiveZReport = nullptr;
  Modified = false;
}

// --- New reports and pages.

void TDizaynAnaF::NewReport(bool ZRpt) {
  // A pass can remove two components, the page and the script memo, hence the bounds check. With
  // page A, memo and page B, index 2 deletes B and the memo, index 1 is then past the end, and
  // index 0 deletes A.
  for (int I = FDocument->ComponentCount() - 1; I >= 0; --I) {
    if (I >= FDocument->ComponentCount())
      continue;
    auto *C = dynamic_cast<TDkrpComponent *>(FDocument->Components(I));
    if (!C || C->Tag() == -100 || !DzIsPageComp(C))
      continue;
    DsnStage1->SetPage(C);
    DsnStage1->Select(C);
    // DeleteQuery would refuse the active page, so the protection is lifted just around the
    // deletion. The message is suppressed with it, as YeniSayfaOf rebuilds the lists anyway.
    FProtectActive = false;
    FSuppressDeleteMessage = true;
    DsnStage1->DeleteSelection();
    FProtectActive = true;
    FSuppressDeleteMessage = false;
    if (auto *S = dynamic_cast<TDkrpComponent *>(FDocument->FindComponent(QString::fromLatin1(DkrpScriptMemoName)))) {
      DsnStage1->Select(S);
      FProtectActive = false;
      DsnStage1->DeleteSelection();
      FProtectActive = true;
    }
  }
  ActiveReport = nullptr;
  ActiveZReport = nullptr;
  DsnStage1->SetPage(nullptr);
  YeniSayfaOf(ZRpt);
}

void TDizaynAnaF::YeniSayfaOf(bool AText) {
  DsnStage1->ClearSelection();
  // Takes the lowest free number: with Report1 and Report3 present the new page becomes Report2.
  // After NewReport it is normally Report1, the name AfterLoad looks for.
  int N = 1;
  while (DsnStage1->FindDocComponent(QStringLiteral("Report") + QString::number(N)))
    ++N;
  TDkrpComponent *P = CreatePage(AText, QStringLiteral("Report") + QString::number(N));
  if (AText)
    ActiveZReport = static_cast<TZReport *>(P);
  else
    ActiveReport = static_cast<TQuickRep *>(P);
  AddComponentsCombo();
  TabControlDuzenle();
  {
    // The new tab is selected silently, and the one call of TabControl1Change below does the
    // switch.
    const QSignalBlocker B(TabControl1);
    for (int I = 0; I < TabControl1->count(); ++I)
      if (TabControl1->tabText(I) == P->Name())
        TabControl1->setCurrentIndex(I);
  }
  TabControl1Change();
  ZReportDuzenle();
}

// A new page follows the kind already in the document, because Pages lists one kind.
void TDizaynAnaF::YeniSayfa() { YeniSayfaOf(IsZReport()); }

bool TDizaynAnaF::YeniRapor(bool AText) {
  if (Modified) {
    DsnStage1->ClearSelection();
    if (!AskSave())
      return false;
  }
  NewReport(AText);
  // Without a name the next Kaydet asks for a file and cannot overwrite the previous report.
  Filename.clear();
  ShowFilename();
  // DoShow hides this command for a report from the database; the new report is an ordinary file
  // again.
  ActFarkliKaydet->setVisible(true);
  ZReportDuzenle();
  return true;
}

bool TDizaynAnaF::YeniFatura(bool AText) {
  if (!YeniRapor(AText))
    return false;
  TDkrpComponent *P = nullptr;
  if (AText) {
    TZReport *Z = ActiveZReport;
    Z->Margins()->SetTop(1);
    Z->Margins()->SetLeft(1);
    Z->Margins()->SetBottom(1);
    Z->Margins()->SetRight(1);
    Z->Bands()->SetHasColumnHeader(true);
    Z->Bands()->SetHasPageFooter(true);
    // Resizes the band of that type if the page has one, otherwise creates it. The detail band
    // already comes from CreatePage, so it is just given its height.
    auto Band = [&](const char *AType, int AHeight) {
      TZRBand *B = Z->BandOf(QString::fromLatin1(AType));
      if (!B) {
        B = new TZRBand(Z);
        B->SetName(DsnStage1->UniqueName(QStringLiteral("ZRBand")));
        B->SetBandType(QString::fromLatin1(AType));
      }
      B->SetHeight(AHeight);
    };
    Band("zbtColumnHeader", 15);
    Band("zbtDetail", 35);
    Band("zbtPageFooter", 10);
    // The start value 16 equals the top margin of 1 plus the column header of 15, and 35 is the
    // detail height; they have to change together. The HAREKETSAYISI line is also what makes
    // IsFatura true.
    Z->SetHint(QStringLiteral("HAREKETBASLANGIC=16\r\nHAREKETALANIYUKSEKLIK=35\r\nHAREKETSAYISI=35"));
    P = Z;
  } else {
    TQuickRep *Q = ActiveReport;
    Q->Page()->SetPaperSize(QStringLiteral("Custom"));
    Q->Page()->SetTopMargin(5);
    Q->Page()->SetLeftMargin(5);
    Q->Page()->SetRightMargin(5);
    Q->Page()->SetBottomMargin(5);
    Q->Bands()->SetHasPageHeader(true);
    TQRBand *H = Q->BandOf(QStringLiteral("rbPageHeader"));
    if (!H) {
      H = new TQRBand(Q);
      H->SetName(DsnStage1->UniqueName(QStringLiteral("PageHeaderBand")));
      H->SetBandType(QStringLiteral("rbPageHeader"));
      // Puts the page header ahead of the detail band, which was created first.
      H->SetComponentIndex(0);
    }
    const int W = DizaynLayout::Rect(Q->BandOf(QStringLiteral("rbDetail"))).width();
    DizaynLayout::SetRect(H, QRect(0, 0, W, int(std::lround(70 * DizaynLayout::PxPerMm))));
    // SetRect takes whole pixels, so the height is written again in millimetres to hold exactly 70
    // and not a rounded value.
    H->SetFloatProp(QStringLiteral("Size.Height"), 70);
    TQRBand *D = Q->BandOf(QStringLiteral("rbDetail"));
    DizaynLayout::SetRect(D, QRect(0, 0, W, int(std::lround(200 * DizaynLayout::PxPerMm))));
    D->SetFloatProp(QStringLiteral("Size.Height"), 200);
    // As in the text form, 75 is the header of 70 plus the top margin of 5, and 200 is the detail
    // height.
    Q->SetHint(QStringLiteral("HAREKETBASLANGIC=75\r\nHAREKETALANIYUKSEKLIK=200\r\nHAREKETSAYISI=40"));
    P = Q;
  }
  AddComponentsCombo();
  TabControlDuzenle();
  DsnStage1->SetPage(P);
  SizeStage();
  DsnStage1->Select(P);
  // The inspector is put on its first row before its edit button is pressed by code below.
  FItemIndex = 0;
  Inspector->SetItemIndex(0);
  // YeniRapor made this call before the hint existed. It is repeated so that the page commands
  // disappear for the invoice.
  ZReportDuzenle();
  // The "Fatura Ayarları" row's editor.
  Inspector->BtnEditBtnClick();
  return true;
}

void TDizaynAnaF::SayfaSil() {
  // The first page cannot be deleted, so at least one remains; -1, for no tab, is excluded as
  // well.
  if (TabControl1->currentIndex() > 0) {
    auto *P = dynamic_cast<TDkrpComponent *>(FDocument->FindComponent(TabControl1->tabText(TabControl1->currentIndex())));
    if (P && MessageBox(_(QStringLiteral("Bu sayfayı silmek istediğinizden emin misiniz?")), QStringLiteral("Soru"),
                        MB_YESNO | MB_ICONQUESTION) == IDYES) {
      // The stage and the active pointers are cleared before the delete, so nothing refers to the
      // freed page.
      DsnStage1->SetPage(nullptr);
      if (P == ActivePage()) {
        ActiveReport = nullptr;
        ActiveZReport = nullptr;
      }
      delete P;
      // With no active page this just empties the list. TabControlDuzenle then falls back to the
      // first tab, and TabControl1Change makes that page active and fills the list again.
      AddComponentsCombo();
      TabControlDuzenle();
      TabControl1Change();
      SetModified();
    }
  }
  ZReportDuzenle();
}

// --- Open.

void TDizaynAnaF::DosyaAc() {
  if (!AskSave())
    return;
  const QString F = DzFileDialog(this, false);
  // The name is taken only when the file could be read: a later "Kaydet" would otherwise
  // write the report still shown over the file that failed.
  if (!F.isEmpty() && LoadFromFile(F)) {
    Filename = F;
    ShowFilename();
    Modified = false;
    ActFarkliKaydet->setVisible(true);
  }
  // Also runs after a cancelled or failed open; the report still in memory is then set up again
  // with its first tab in front.
  AfterLoad();
  ZReportDuzenle();
}

// --- Preview, labels, script.

void TDizaynAnaF::Onizleme() {
  // The preview reads the saved file, so unsaved changes would not appear in it.
  if (Filename.isEmpty() || Modified) {
    MesajBilgi(_(QStringLiteral("Öncelikle raporu kaydetmelisiniz.")));
    return;
  }
  if (!DkRaporHooks().CreateRunForm)
    return;
  // Declared before Run, so a component made here is destroyed after the run form that points to
  // it.
  std::unique_ptr<TDkRapor> Own;
  TDkRapor *R = FDkRaporComponent;
  if (!R) {
    Own = std::make_unique<TDkRapor>();
    R = Own.get();
  }
  std::unique_ptr<TDkRaporRunForm> Run(DkRaporHooks().CreateRunForm());
  Run->FDkRaporComponent = R;
  // The run takes the designer's file (a "database:" report: its saved copy).
  Run->FileName = Filename.contains(QStringLiteral("database:")) ? R->ResolveFile(Filename) : Filename;
  Run->Process = QStringLiteral("Preview");
  Run->Execute();
  Run->FDkRaporComponent = nullptr;
}

void TDizaynAnaF::EtiketAyarla() {
  if (!ActiveReport)
    return;
  // The label dialog works directly on the active report; each redraw it asks for sets the page
  // anew and marks the report modified.
  TK_EtiketF F(ActiveReport, DkGenel);
  F.OnRedraw = [this] {
    DsnStage1->SetPage(ActivePage());
    SetModified();
  };
  F.ShowModal();
  // The page may have a different size after the dialog, so the stage and scroll bars are measured
  // again.
  SizeStage();
}

void TDizaynAnaF::ScriptDuzenle() {
  // The script lives in a hidden memo found by its fixed name. FDocument owns it, so SaveToFile
  // stores it with the pages.
  auto *M = dynamic_cast<TDkrpMemo *>(FDocument->FindComponent(QString::fromLatin1(DkrpScriptMemoName)));
  if (!M) {
    M = new TDkrpMemo(FDocument.get());
    M->SetName(QString::fromLatin1(DkrpScriptMemoName));
    M->SetLeft(0);
    M->SetTop(0);
    M->SetWidth(100);
    M->SetHeight(17);
    M->SetVisible(false);
    M->SetWordWrap(false);
    M->SetLines(QStringLiteral("program Report;\r\n\r\nbegin\r\nend.").split(QStringLiteral("\r\n")));
  }
  TK_ScriptEditor E(FDkRaporComponent);
  E.SetText(M->Lines().join(QStringLiteral("\r\n")));
  if (E.ShowModal() == mrOk) {
    // Accepts both line endings, so no stray carriage return is left at the end of a line.
    M->SetLines(E.Text().split(QRegularExpression(QStringLiteral("\r\n|\n"))));
    SetModified();
  }
}

// --- Layout commands (they mark the report modified, as every other edit does).

void TDizaynAnaF::Align(int ACommand) {
  // The result says whether anything changed; without a change the report is not marked modified.
  if (DizaynLayout::Align(DsnStage1->Targets(), DizaynLayout::TDzAlign(ACommand))) {
    SetModified();
    DsnStage1->UpdateSelection();
    Inspector->SetItemIndex(FItemIndex);
  }
}

void TDizaynAnaF::OtomatikKarakterNo() {
  if (DizaynLayout::AutoCharacterNumbers(DsnStage1->Targets())) {
    SetModified();
    Inspector->SetItemIndex(FItemIndex);
  }
}

void TDizaynAnaF::OneGetir(bool AFront) {
  // Stacking order is changed for one control at a time, and a page has no place in it.
  if (DsnStage1->Targets().size() != 1 || DzIsPageComp(DsnStage1->Targets().first()))
    return;
  if (AFront)
    DizaynLayout::BringToFront(DsnStage1->Targets().first());
  else
    DizaynLayout::SendToBack(DsnStage1->Targets().first());
  SetModified();
  DsnStage1->update();
}

void TDizaynAnaF::SetGrid(bool ASnap) {
  // A step of 0 turns snapping off, 1 snaps to whole millimetres.
  DsnStage1->GridMm = ASnap ? 1 : 0;
}

void TDizaynAnaF::SetRuler(bool AShow) {
  DsnStage1->ShowRuler = AShow;
  DsnStage1->update();
}

void TDizaynAnaF::KeyDown(WORD &Key, TShiftState Shift) {
  // These shortcuts work wherever the focus is, since the form sees keys first through KeyPreview.
  // Key is set to 0 before the command runs, so the control with the focus does not handle it too.
  if (Shift.Contains(ssCtrl) && !Shift.Contains(ssShift) && !Shift.Contains(ssAlt)) {
    switch (Key) {
    case 'N':
      Key = 0;
      YeniRapor(false);
      return;
    case 'O':
      Key = 0;
      DosyaAc();
      return;
    case 'S':
      Key = 0;
      Kaydet();
      return;
    case 'P':
      Key = 0;
      Onizleme();
      return;
    default:
      break;
    }
  }
  // Below this line keys act on the selection, so they count only while the stage has the focus;
  // arrows typed in an inspector field stay there.
  if (QApplication::focusWidget() != DsnStage1 || DsnStage1->Targets().isEmpty())
    return;
  // A copy, because Select changes the stage's own list.
  const QList<TDkrpComponent *> T = DsnStage1->Targets();
  if (Key == VK_ESCAPE && !Shift.Contains(ssCtrl) && !Shift.Contains(ssShift)) {
    // Escape climbs one level, from control to band to page. The owner of a page is the plain
    // document component, so the cast fails there and the page stays selected.
    if (auto *P = dynamic_cast<TDkrpComponent *>(T.first()->Owner()))
      DsnStage1->Select(P);
    Key = 0;
    return;
  }
  if (Key != VK_LEFT && Key != VK_RIGHT && Key != VK_UP && Key != VK_DOWN)
    return;
  const int Dx = Key == VK_LEFT ? -1 : Key == VK_RIGHT ? 1 : 0;
  const int Dy = Key == VK_UP ? -1 : Key == VK_DOWN ? 1 : 0;
  if (Shift.Contains(ssCtrl)) {
    // Ctrl+Right moves by 1 and Ctrl+Shift+Right by 5. Shift alone uses the other mode of Nudge
    // with a step of 1, and a bare arrow returns with the key left for others.
    const int Step = Shift.Contains(ssShift) ? 5 : 1;
    DizaynLayout::Nudge(T, Dx * Step, Dy * Step, false);
  } else if (Shift.Contains(ssShift))
    DizaynLayout::Nudge(T, Dx, Dy, true);
  else
    return;
  Key = 0;
  SetModified();
  Inspector->SetItemIndex(FItemIndex);
  DsnStage1->UpdateSelection();
}

// Filename and the component must be set before ShowModal, because DoShow reads them. ARapor may
// not be null. FDizaynForm points to a local form, so it is cleared as soon as the dialog has
// closed.
void DizaynAnaDesign(TDkRapor *ARapor, const QString &AFileName) {
  TDizaynAnaF F;
  F.Filename = AFileName;
  F.FDkRaporComponent = ARapor;
  ARapor->FDizaynForm = &F;
  F.ShowModal();
  ARapor->FDizaynForm = nullptr;
}
