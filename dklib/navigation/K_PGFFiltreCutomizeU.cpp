/*
 * Edits the filter of one control: its criterion text, comparison operator and separator. The
 * control is reached through named properties, so different filter controls share this form.
 * SQLControl and DkPGF must be set before the form is shown; FormShow loads the values and
 * TamamClick writes them back. The operator is exchanged as a position in the operator list, so
 * the order of those lists is part of the stored value. The wildcard lists edited by
 * JokerKarakterler are separate from that: they are shared by the program and change even if the
 * form is then cancelled.
 */
#include "dklib/navigation/K_PGFFiltreCutomizeU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreCustomU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/TypInfo.h"

#include <QDesktopServices>
#include <QLabel>

#include <functional>
#include <QUrl>

namespace {

// Each entry is a single character, because the separator is stored as one; TamamClick takes only
// the first.
const char *const CAyiraclar[] = {",", "=", "-", "*", "."};

// The description of each operator.
const char *const CAciklamalar[][2] = {
    {"=", "Kriter değerine eşit olanları filtreler"},
    {"<", "Kriter değerinden küçük olanları filtreler"},
    {">", "Kriter değerinden büyük olanları filtreler"},
    {"<>", "Kriter değerine eşit olmayanları filtreler"},
    {"<=", "Kriter değerinden küçük ve eşit olanları filtreler"},
    {">=", "Kriter değerinden büyük ve eşit olanları filtreler"},
    {"LIKE %", "Kriter değeri ile başlayanları filtreler"},
    {"NOT LIKE %", "Kriter değeri ile başlamayanları filtreler"},
    {"LIKE %%", "Veri değerinin herhangi bir yerinde olanları filtreler"},
    {"NOT LIKE %%", "Veri değerinin herhangi bir yerinde olmayanları filtreler"},
    {"IS NULL", "Veri değeri boş olanları filtreler"},
    {"IS NOT NULL", "Veri değeri boş olmayanları filtreler"},
    {"NULL AND EMPTY", "Veri değeri null ve boş olanlar"},
};

// Refilling loses the combo box's selection, so callers set the item index afterwards.
void ListeAta(TComboBox *ACombo, const QStringList &AList) {
  ACombo->Items().Clear();
  for (const QString &S : AList)
    ACombo->Items().Add(S);
}

// AForm owns the label and AParent shows it, which lets labels sit on a tab page and still belong
// to the form. The size is a default that some callers change.
TLabel *Etiket(TForm *AForm, QWidget *AParent, const char *AName, const QString &ACaption, int ALeft, int ATop) {
  auto *L = new TLabel(AForm);
  L->SetName(QString::fromLatin1(AName));
  L->SetParent(AParent);
  L->SetCaption(ACaption);
  L->SetBounds(ALeft, ATop, 380, 18);
  return L;
}

} // namespace

// Names come from the first column of CAciklamalar, in table order. The position is what a control
// stores as F_FilterType, so new rows belong at the end: one inserted earlier would change the
// meaning of saved filters.
QStringList TK_PGFFiltreCutomizeF::MetinOperatorleri() {
  QStringList L;
  for (const auto &A : CAciklamalar)
    L << QString::fromLatin1(A[0]);
  return L;
}

// The first six positions match the text list, but from there they part: 6 is "LIKE %" for text
// and "IS NULL" here. A stored position therefore has meaning only together with the field type.
QStringList TK_PGFFiltreCutomizeF::SayiOperatorleri() {
  return {QStringLiteral("="),       QStringLiteral("<"),           QStringLiteral(">"),
          QStringLiteral("<>"),      QStringLiteral("<="),          QStringLiteral(">="),
          QStringLiteral("IS NULL"), QStringLiteral("IS NOT NULL"), QStringLiteral("NULL AND ZERO")};
}

// Returns a reference to one string shared by the program, so the host can assign the help
// address. While it is empty, the matching link does nothing.
QString &TK_PGFFiltreCutomizeF::YardimAdresi1() {
  static QString S;
  return S;
}

QString &TK_PGFFiltreCutomizeF::YardimAdresi2() {
  static QString S;
  return S;
}

TK_PGFFiltreCutomizeF::TK_PGFFiltreCutomizeF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_PGFFiltreCutomizeF"));
  SetBorderStyle(bsSingle);
  SetPosition(poMainFormCenter);
  SetClientWidth(436);
  SetClientHeight(371);

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetTitle(QStringLiteral("Filtre Düzenleme"));
  const int Ust = 50;

  Etiket(this, this, "Label1", QStringLiteral("Karşılaştırma"), 12, Ust + 4);
  ComboTYPE = new TComboBox(this);
  ComboTYPE->SetName(QStringLiteral("ComboTYPE"));
  ComboTYPE->SetParent(this);
  ComboTYPE->SetStyle(csDropDownList);
  ComboTYPE->SetBounds(100, Ust, 130, 24);
  // At design time: the first twelve text operators.
  ListeAta(ComboTYPE, MetinOperatorleri().mid(0, 12));
  // Picking another operator changes both the description and whether the wildcard button can be
  // used.
  ComboTYPE->OnChange = [this](TObject *) { AciklamaGuncelle(); };
  LabelACK = Etiket(this, this, "LabelACK", QStringLiteral("..."), 238, Ust + 4);
  // A fixed size with word wrap keeps the longer descriptions inside the space beside the combo
  // box.
  LabelACK->SetAutoSize(false);
  LabelACK->SetWordWrap(true);
  LabelACK->SetBounds(238, Ust - 2, 190, 34);

  Etiket(this, this, "Label2", QStringLiteral("Ayıraç"), 12, Ust + 38);
  ComboAYIRAC = new TComboBox(this);
  ComboAYIRAC->SetName(QStringLiteral("ComboAYIRAC"));
  ComboAYIRAC->SetParent(this);
  ComboAYIRAC->SetStyle(csDropDownList);
  ComboAYIRAC->SetBounds(100, Ust + 34, 60, 24);
  for (const char *A : CAyiraclar)
    ComboAYIRAC->Items().Add(QString::fromLatin1(A));

  BtnWILLCARD = new TButton(this);
  BtnWILLCARD->SetName(QStringLiteral("BtnWILLCARD"));
  BtnWILLCARD->SetParent(this);
  BtnWILLCARD->SetCaption(QStringLiteral("Joker Karakter Sistemi"));
  BtnWILLCARD->SetBounds(238, Ust + 34, 186, 26);
  // Stays off until AciklamaGuncelle finds an operator that works with wildcards.
  BtnWILLCARD->SetEnabled(false);
  BtnWILLCARD->OnClick = [this](TObject *) { JokerKarakterler(); };

  Etiket(this, this, "Label3", QStringLiteral("Kriter"), 12, Ust + 70);
  Memo1 = new TMemo(this);
  Memo1->SetName(QStringLiteral("Memo1"));
  Memo1->SetParent(this);
  Memo1->SetBounds(12, Ust + 90, 412, 120);
  auto *Not = Etiket(this, this, "LabelNOT",
                     QStringLiteral("Not : Diğer Kriterleri girerken değerler arasına ayıraç karakteri ile "
                                    "eklemelisiniz. Örnek : Ahmet,Mehmet"),
                     12, Ust + 214);
  Not->setWordWrap(true);
  Not->SetHeight(34);

  DkWinButton1 = new TButton(this);
  DkWinButton1->SetName(QStringLiteral("DkWinButton1"));
  DkWinButton1->SetParent(this);
  DkWinButton1->SetCaption(QStringLiteral("Tamam"));
  DkWinButton1->SetBounds(218, 328, 100, 32);
  DkWinButton1->OnClick = [this](TObject *) { TamamClick(); };
  DkWinButton2 = new TButton(this);
  DkWinButton2->SetName(QStringLiteral("DkWinButton2"));
  DkWinButton2->SetParent(this);
  DkWinButton2->SetCaption(QStringLiteral("İptal"));
  DkWinButton2->SetBounds(324, 328, 100, 32);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  kapat = new TAction(this);
  kapat->SetName(QStringLiteral("kapat"));
  kapat->SetCaption(QStringLiteral("İptal"));
  kapat->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  kapat->SetActionList(ActionList1);
  kapat->OnExecute = [this](TObject *) { Close(); };
  // The button shares the action with Esc, so both close the form without writing to the control.
  DkWinButton2->SetAction(kapat);

  // The wildcard window's panel.
  PanelWildCard = new TPanel(this);
  PanelWildCard->SetName(QStringLiteral("PanelWildCard"));
  PanelWildCard->SetParent(this);
  PanelWildCard->SetCaption(QString());
  PanelWildCard->SetBounds(0, 0, 360, 330);
  // Hidden on the form itself; JokerKarakterler shows it in a window of its own.
  PanelWildCard->SetVisible(false);
  BtnWildCardTamam = new TButton(this);
  BtnWildCardTamam->SetName(QStringLiteral("BtnWildCardTamam"));
  BtnWildCardTamam->SetParent(PanelWildCard);
  BtnWildCardTamam->SetAlign(alBottom);
  BtnWildCardTamam->SetHeight(30);
  BtnWildCardTamam->SetCaption(QStringLiteral("Tamam"));
  BtnWildCardTamam->SetModalResult(mrOk);
  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(PanelWildCard);
  PageControl1->SetAlign(alClient);
  // Setting the page control adds the sheet as the next tab, so the order of the calls is the
  // order of the tabs.
  auto Sayfa = [this](const char *AName, const QString &ACaption) {
    auto *T = new TTabSheet(this);
    T->SetName(QString::fromLatin1(AName));
    T->SetCaption(ACaption);
    T->SetPageControl(PageControl1);
    return T;
  };
  TabYoksay = Sayfa("TabYoksay", QStringLiteral("Yok Sayılacak Karakterler"));
  TabEslestir = Sayfa("TabEslestir", QStringLiteral("Eşleştirilecek Karakterler"));
  // A link label: clicking its text runs AClick.
  auto Link = [this](TTabSheet *APage, const char *AName, const QString &ACaption, int ATop,
                     std::function<void()> AClick) {
    auto *L = Etiket(this, APage, AName, ACaption, 8, ATop);
    L->setTextFormat(Qt::RichText);
    // The caption is escaped because the label now reads it as HTML. The link target is only a
    // placeholder: the handler ignores it and runs AClick.
    L->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(ACaption.toHtmlEscaped()));
    L->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    L->SetCursor(crHandPoint);
    // Shrinks the label from the default width to its text, so the hand cursor shows only over the
    // link.
    L->adjustSize();
    // The label is also the context of the connection, which therefore ends when the label is
    // destroyed.
    QObject::connect(L, &QLabel::linkActivated, L, [AClick](const QString &) { AClick(); });
    return L;
  };
  MemoWildCard = new TMemo(this);
  MemoWildCard->SetName(QStringLiteral("MemoWildCard"));
  MemoWildCard->SetParent(TabYoksay);
  MemoWildCard->SetBounds(8, 8, 330, 220);
  LabelDetay1 = Link(TabYoksay, "LabelDetay1", QStringLiteral("Detaylı Bilgi için Tıklayınız..."), 236, [] {
    if (!YardimAdresi1().isEmpty()) {
      const TEndSignalsOpen Signals;
      QDesktopServices::openUrl(QUrl(YardimAdresi1()));
    }
  });
  MemoWildCard2 = new TMemo(this);
  MemoWildCard2->SetName(QStringLiteral("MemoWildCard2"));
  MemoWildCard2->SetParent(TabEslestir);
  MemoWildCard2->SetBounds(8, 8, 330, 220);
  LabelDetay2 = Link(TabEslestir, "LabelDetay2", QStringLiteral("Detaylı Bilgi için Tıklayınız..."), 236, [] {
    if (!YardimAdresi2().isEmpty()) {
      const TEndSignalsOpen Signals;
      QDesktopServices::openUrl(QUrl(YardimAdresi2()));
    }
  });
  // Replaces the whole content of the memo, including lines typed before. Each line is a pair of
  // letters joined by a comma.
  LabelTurkce = Link(TabEslestir, "LabelTurkce", QStringLiteral("Türkçe Uyum Seti"), 256, [this] {
    MemoWildCard2->SetLines({QStringLiteral("İ,I"), QStringLiteral("i,ı"), QStringLiteral("O,Ö"), QStringLiteral("o,ö"),
                             QStringLiteral("U,Ü"), QStringLiteral("u,ü"), QStringLiteral("S,Ş"), QStringLiteral("s,ş"),
                             QStringLiteral("C,Ç"), QStringLiteral("c,ç"), QStringLiteral("G,Ğ"),
                             QStringLiteral("g,ğ")});
  });

  OnShow = [this](TObject *) { FormShow(); };
  OnClose = [this](TObject *, TCloseAction &Action) {
    // The form frees itself; the service forgets it.
    Action = caFree;
    // Compared with this form first, so that closing it cannot clear a pointer that already refers
    // to another one.
    if (DkPGF && DkPGF->K_FiltreCustomizeF == this)
      DkPGF->K_FiltreCustomizeF = nullptr;
    // A balloon still open would otherwise outlast the form it belongs to.
    if (TDkGenelCmp *G = DkPGF ? DkPGF->DkGenel() : nullptr)
      if (auto *B = dynamic_cast<TBalloonHint *>(G->BalloonHint))
        B->HideHint();
  };
  BeginLoading();
  EndLoading();
}

// The same reset as on closing, needed because the form can also be destroyed without being
// closed, for example by its owner. The service must not keep a pointer to it.
TK_PGFFiltreCutomizeF::~TK_PGFFiltreCutomizeF() {
  if (DkPGF && DkPGF->K_FiltreCustomizeF == this)
    DkPGF->K_FiltreCustomizeF = nullptr;
}

// Runs on showing and not in the constructor, since SQLControl and DkPGF are assigned in between.
void TK_PGFFiltreCutomizeF::FormShow() {
  if (TForm *Main = ApplicationMainForm())
    SetCaption(Main->Caption());
  QObject *C = SQLControl;
  // 2. The criterion text.
  if (C)
    Memo1->SetText(C->property("Text").toString());
  // A control without this property, or no control at all, gives 0, which is "=" in both lists.
  const int Tip = C ? C->property("F_FilterType").toInt() : 0;
  if (dynamic_cast<TDkFiltreEdit *>(C) || dynamic_cast<TDkFiltreComboBox *>(C)) {
    // 3. The filter edits and combo boxes: separator, and the operators of their field type.
    ComboAYIRAC->SetItemIndex(ComboAYIRAC->Items().IndexOf(QString(C->property("F_Ayirac").toChar())));
    // A control that does not publish a field type is treated as text.
    const bool AlanTipiVar = IsPublishedProp(C, QStringLiteral("F_FieldType"));
    const int AlanTipi = AlanTipiVar ? C->property("F_FieldType").toInt() : 0;
    // Type 0 gets the text operators and type 1 the number operators; any other value keeps the
    // twelve entries set in the constructor.
    if (AlanTipi == 0)
      ListeAta(ComboTYPE, MetinOperatorleri());
    else if (AlanTipi == 1)
      ListeAta(ComboTYPE, SayiOperatorleri());
    // Must follow the refill, because the position refers to the list just chosen: 8 is "LIKE %%"
    // for text and "NULL AND ZERO" for numbers.
    ComboTYPE->SetItemIndex(Tip);
  } else {
    // 4. Any other filter control: the number list only.
    ListeAta(ComboTYPE, SayiOperatorleri());
    ComboTYPE->SetItemIndex(Tip);
    // No selection also tells TamamClick to leave the separator alone. This branch is taken as
    // well when SQLControl is null.
    ComboAYIRAC->SetItemIndex(-1);
    ComboAYIRAC->SetEnabled(false);
    Memo1->SetEnabled(false);
  }
  // 5. The description; the matching sets only on MS SQL Server.
  AciklamaGuncelle();
  TDkGenelCmp *G = DkPGF ? DkPGF->DkGenel() : nullptr;
  // Without the service or its core component the database type is unknown, and the tab stays
  // hidden.
  TabEslestir->SetTabVisible(G && G->DatabaseType == DkGenel::dbtSQLServer);
}

// Looks the operator up by its exact text, so the list entries and the first column of
// CAciklamalar must be spelled alike. With nothing selected the label shows dots.
void TK_PGFFiltreCutomizeF::AciklamaGuncelle() {
  TDkGenelCmp *G = DkPGF ? DkPGF->DkGenel() : nullptr;
  const QString Op = ComboTYPE->ItemIndex() >= 0 ? ComboTYPE->Text() : QString();
  if (Op.isEmpty())
    LabelACK->SetCaption(QStringLiteral("..."));
  for (const auto &A : CAciklamalar)
    if (Op == QString::fromLatin1(A[0])) {
      // The Turkish text itself is the key for the translation; without the core component it is
      // shown unchanged.
      const QString T = QString::fromUtf8(A[1]);
      LabelACK->SetCaption(G ? G->_(T) : T);
    }
  // Only the two positive LIKE forms open the wildcard window; their NOT variants do not.
  BtnWILLCARD->SetEnabled(Op == QStringLiteral("LIKE %") || Op == QStringLiteral("LIKE %%"));
}

// The one place where the control is changed. If SQLControl is null, the form just closes.
void TK_PGFFiltreCutomizeF::TamamClick() {
  if (QObject *C = SQLControl) {
    C->setProperty("Text", Memo1->Text());
    // Stores the position, not the operator's text: "<>" is saved as 3.
    C->setProperty("F_FilterType", ComboTYPE->ItemIndex());
    // Without a selection the combo box has no text to take a first character from, and the
    // control keeps its separator.
    if (ComboAYIRAC->ItemIndex() >= 0)
      C->setProperty("F_Ayirac", ComboAYIRAC->Text().at(0));
  }
  // Has to stay last, because closing makes the form free itself.
  Close();
}

// Edits the program-wide wildcard lists in three steps: copy them into the memos, show the panel
// modally, copy the memos back. Without the core component no window appears and no file is
// written.
void TK_PGFFiltreCutomizeF::JokerKarakterler() {
  TDkGenelCmp *G = DkPGF ? DkPGF->DkGenel() : nullptr;
  // 1. The two lists in the window of their own.
  TStringList &L1 = DkFiltreSQLWildCard();
  // Both are references to the shared lists, so what is changed below applies at once to whatever
  // else reads them.
  TStringList &L2 = DkFiltreSQLWildCard2();
  QStringList A, B;
  for (int I = 0; I < L1.Count(); ++I)
    A << L1[I];
  for (int I = 0; I < L2.Count(); ++I)
    B << L2[I];
  MemoWildCard->SetLines(A);
  MemoWildCard2->SetLines(B);
  // The call returns when the window closes, so the memos are final afterwards. Its result is not
  // used, and closing by other means than "Tamam" keeps the edits too.
  if (G)
    G->PanelFormGoster(PanelWildCard, G->_(QStringLiteral("Joker Karakterler")), true, true, false);
  // 2. However the window closed, the memos become the lists and are saved.
  L1.Clear();
  for (const QString &S : MemoWildCard->Lines())
    L1.Add(S);
  // Emptied before refilling, so lines deleted in the memo disappear from the list as well.
  L2.Clear();
  for (const QString &S : MemoWildCard2->Lines())
    L2.Add(S);
  if (G) {
    // Each list has its own file in the ini folder and is rewritten in full, even when nothing was
    // changed.
    L1.SaveToFile(G->IniDizini() + QStringLiteral("SQLWildCard.Ini"));
    L2.SaveToFile(G->IniDizini() + QStringLiteral("SQLWildCard2.Ini"));
  }
}
