/*
 * Forms the common base of the list forms: a filter panel, a result grid, a record count and the
 * standard actions, set up from the values in FAyar. The constructor builds the controls; a
 * message later creates the query's fields and loads the stored settings. Filtrele joins base
 * lines, fixed conditions and filter controls into one statement and opens Arama_Q with it. The
 * text as it stood before sorting is kept in Arama_QSQL_Text, from which the record count and the
 * totals statement are derived. SorguyuDuzenle and ParametreAta have to be applied to each query
 * built from these texts, in that order.
 */
#include "misafira/shell/ListeFormuU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/controls/filter/FR_FiltreSiralamaU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace {

// The action gets the same owner as the list, the form, and is freed with it. The caption also
// serves as the first hint, which the tool buttons show as their tip once the action changes.
TAction *ListeAksiyonu(TActionList *AList, const char *AName, const QString &ACaption, const QString &AKey,
                       std::function<void()> AExecute) {
  auto *A = new TAction(AList->Owner());
  A->SetName(QString::fromLatin1(AName));
  A->SetCaption(ACaption);
  A->SetHint(ACaption);
  // An empty key means no shortcut, as for Kisayollar when its option is off.
  if (!AKey.isEmpty())
    A->SetShortCut(TextToShortCut(AKey));
  A->SetActionList(AList);
  A->OnExecute = [AExecute](TObject *) { AExecute(); };
  return A;
}

// AOwner decides who frees the panel, AParent where it appears. The filter panel passes height 0,
// because a left-aligned panel takes its height from the parent and only its width matters.
TPanel *ListePaneli(TComponent *AOwner, QWidget *AParent, const char *AName, TAlign AAlign, int AHeight) {
  auto *P = new TPanel(AOwner);
  P->SetName(QString::fromLatin1(AName));
  P->SetParent(AParent);
  P->SetAlign(AAlign);
  P->SetHeight(AHeight);
  P->SetBevelOuter(bvNone);
  P->SetCaption(QString());
  return P;
}

} // namespace

TListeFormu::TListeFormu(TComponent *AOwner, const TListeAyari &AAyar) : TDkFormBaseF(AOwner), FAyar(AAyar) {
  // The names and the caption come from FAyar, as do several choices in Olustur, so it has to be
  // initialised before this body runs.
  SetName(FAyar.FormAdi);
  SetCaption(FAyar.Baslik);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(980);
  SetClientHeight(600);
  Olustur();
  // The settings wait for this message because, while this constructor runs, the constructor body
  // of a derived form has not yet run and its own filter controls do not exist.
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) { VarsayilanAyarYukle(); });
  OnShow = [this](TObject *) { FormGosterildi(); };
  OnClose = [this](TObject *, TCloseAction &Action) { FormKapandi(Action); };
}

TListeFormu::~TListeFormu() = default;

// Makes a tool button that runs AAction and takes its caption from it. The button is the context
// object of the connection, so the link ends when the button is destroyed.
TToolButton *TListeFormu::AracButonu(const char *AName, TAction *AAction) {
  auto *B = new TToolButton(this);
  B->SetName(QString::fromLatin1(AName));
  B->SetParent(ToolBar1);
  B->SetCaption(AAction->Caption());
  B->setToolTip(AAction->Caption());
  B->OnClick = [AAction](TObject *) { AAction->Execute(); };
  // A form that renames the action (as "Rezervasyonu Aç" for "Kartını Aç") renames its button.
  QObject::connect(AAction, &TAction::Changed, B, [B, AAction] {
    B->SetCaption(AAction->Caption());
    // A hint set by the form takes precedence as the tip; an empty one falls back to the caption.
    B->setToolTip(AAction->Hint().isEmpty() ? AAction->Caption() : AAction->Hint());
  });
  return B;
}

// The order of the sections matters: the actions come first because buttons and handlers refer to
// them, and the filter pages come before the list grid, which looks for the sort frame by name and
// uses TabYETKILI.
void TListeFormu::Olustur() {
  // The list query and its source.
  Arama_Q = new TDkAdQuery(this);
  Arama_Q->SetName(FAyar.SorguAdi);
  // Without the data module the form is still built, but the query has no connection and
  // AlanlariHazirla returns without creating fields.
  if (D_Genel) {
    Arama_Q->SetConnection(D_Genel->Ana_DB);
    Arama_Q->SetTransaction(D_Genel->Ana_DB->Transaction());
  }
  Arama_Q->OnCalcFields = [this](TDataSet *D) { HesapliAlanlar(D); };
  Arama_S = new TDataSource(this);
  Arama_S->SetName(FAyar.KaynakAdi);
  Arama_S->SetDataSet(Arama_Q);

  // The standard actions.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(FAyar.AksiyonListesiAdi);
  Kapat = ListeAksiyonu(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  Kisayollar = ListeAksiyonu(ActionList1, "Kisayollar", QStringLiteral("Kısayollar"),
                             FAyar.Kisayollar ? QStringLiteral("F12") : QString(), [this] {
                               if (DkPKF)
                                 DkPKF->ExecuteKisayolFom(ActionList1);
                             });
  Yazdir = ListeAksiyonu(ActionList1, "Yazdir", QStringLiteral("Yazdır"), QStringLiteral("F4"), [this] {
    // The button is created further down in this method, so it is looked up when the action runs
    // and not when it is made. F4 opens the button's menu and does nothing if it has none.
    if (ToolButtonYazdir && ToolButtonYazdir->DropdownMenu())
      TDkGenelCmp::SendDropdownMsg(ToolButtonYazdir);
  });
  KartiniAc = ListeAksiyonu(ActionList1, "KartiniAc", QStringLiteral("Kartını Aç"), QStringLiteral("F8"), [this] {
    // ListeBos tells the user itself that there is no record, so the card is opened only with a
    // row to stand on.
    if (!ListeBos())
      KartiniAcExecute();
  });
  if (FAyar.CariAc)
    CariAc = ListeAksiyonu(ActionList1, "CariAc", FAyar.CariAcBaslik, QStringLiteral("F9"), [this] {
      if (!ListeBos())
        CariAcExecute();
    });
  FiltreleA = ListeAksiyonu(ActionList1, "FiltreleA", QStringLiteral("Filtrele"), QStringLiteral("F2"),
                            [this] { Filtrele(); });
  TemizleA = ListeAksiyonu(ActionList1, "TemizleA", QStringLiteral("Temizle"), QStringLiteral("F3"),
                           [this] { Temizle(); });
  FiltreCustomize = ListeAksiyonu(ActionList1, "FiltreCustomize", QStringLiteral("Filtreleme Özelleştir"),
                                  QStringLiteral("F7"), [this] { Genel::FiltreOzellestir(ActiveControl()); });

  // The header and its tool bar.
  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetHeight(34);
  DKFormHeader1->SetTitle(FAyar.Baslik);
  ToolBar1 = new TToolBar(this);
  ToolBar1->SetName(QStringLiteral("ToolBar1"));
  ToolBar1->SetParent(DKFormHeader1);
  ToolBar1->SetAlign(alRight);
  ToolBar1->SetWidth(340);
  ToolBar1->SetShowCaptions(true);
  ToolBar1->SetButtonWidth(80);
  // The action KartiniAc exists in any case, because double click and Enter in the grid execute
  // it; the option decides only about its button.
  if (FAyar.KartiniAc)
    AracButonu("ToolButtonKartiniAc", KartiniAc);
  if (CariAc)
    AracButonu("ToolButtonCariAc", CariAc);
  ToolButtonYazdir = AracButonu("ToolButtonYazdir", Yazdir);
  ToolButtonYazdir->SetStyle(tbsDropDown);
  // The main form's report menu; its slot is this form's name and the button's.
  if (AnaF)
    if (auto *M = dynamic_cast<TPopupMenu *>(AnaF->FindComponent(QStringLiteral("PopupOzelRapor"))))
      ToolButtonYazdir->SetDropdownMenu(M);
  AracButonu("ToolButtonKisayollar", Kisayollar);
  AracButonu("ToolButtonKapat", Kapat);
  // As wide as its buttons (the widest caption sets every button's width), also with the
  // buttons a form adds.
  ToolBar1->SetAutoSize(true);

  // The count on the status bar.
  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(this);
  StatusBar1->AddPanel(QStringLiteral(" Listelenen Kayıt Sayısı"), 150);
  StatusBar1->AddPanel(QString(), 80);
  BtnKAYIT_SAYI = new TButton(this);
  BtnKAYIT_SAYI->SetName(QStringLiteral("BtnKAYIT_SAYI"));
  BtnKAYIT_SAYI->SetCaption(QStringLiteral("?"));
  BtnKAYIT_SAYI->setFixedSize(22, 18);
  StatusBar1->addWidget(BtnKAYIT_SAYI);
  BtnKAYIT_SAYI->OnClick = [this](TObject *) { KayitSayisiGoster(); };

  // The filter panel: pages, then "Filtrele" and "Temizle".
  PanelFILTRELE = ListePaneli(this, this, "PanelFILTRELE", alLeft, 0);
  PanelFILTRELE->SetWidth(330);
  auto *PanelBUTON = ListePaneli(this, PanelFILTRELE, "PanelBUTON", alBottom, 34);
  BtnTemizle = new TButton(this);
  BtnTemizle->SetName(QStringLiteral("BtnTemizle"));
  BtnTemizle->SetParent(PanelBUTON);
  BtnTemizle->SetBounds(140, 5, 90, 24);
  BtnTemizle->SetAction(TemizleA);
  BtnFiltrele = new TButton(this);
  BtnFiltrele->SetName(QStringLiteral("BtnFiltrele"));
  BtnFiltrele->SetParent(PanelBUTON);
  BtnFiltrele->SetBounds(234, 5, 90, 24);
  BtnFiltrele->SetAction(FiltreleA);
  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(PanelFILTRELE);
  PageControl1->SetAlign(alClient);
  // Character 13 is Enter. Setting the key to 0 marks it as consumed, so the keystroke is not
  // processed further after it has started the filter.
  auto Tus = [this](TObject *, QChar &Key) {
    if (Key == QChar(13)) {
      Key = QChar(0);
      Filtrele();
    }
  };
  if (gDkZenvaraGenel)
    TabSIRA = gDkZenvaraGenel->CreateFilterSortPage(PageControl1, -1, Tus);
  TabYETKILI = new TTabSheet(this);
  TabYETKILI->SetName(QStringLiteral("TabYETKILI"));
  TabYETKILI->SetCaption(QStringLiteral("Yetkili"));
  TabYETKILI->SetPageControl(PageControl1);
  Etiket(TabYETKILI, QStringLiteral("Kaydeden"), 8, 12, 80);
  Etiket(TabYETKILI, QStringLiteral("Değiştiren"), 8, 40, 80);
  // AField is the column that the control filters. YetkiliAlanlariDenetle later compares it with
  // the columns of the list and switches the control off if the column is absent.
  auto Kullanici = [this](const char *AName, const char *AField, int ATop) {
    auto *C = new TDkFiltreComboBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(TabYETKILI);
    C->SetBounds(96, ATop, 200, 22);
    C->SetF_FieldName(QString::fromLatin1(AField));
    C->SetF_FilterType(DkFiltre::ftLike1);
    return C;
  };
  ComboKAYD = Kullanici("ComboKAYD", "KAYDEDEN", 10);
  ComboDEGS = Kullanici("ComboDEGS", "DEGISTIREN", 38);
  auto *GroupDEGS = new TGroupBox(this);
  GroupDEGS->SetName(QStringLiteral("GroupDEGS"));
  GroupDEGS->SetParent(TabYETKILI);
  GroupDEGS->SetCaption(QStringLiteral("Değiştirme Tarihi"));
  GroupDEGS->SetBounds(8, 68, 290, 56);
  // Both edits carry the same column, one as the start and the other as the end, so together they
  // describe a range.
  auto Tarih = [this, GroupDEGS](const char *AName, DkFiltre::TDateFilterType AType, int ALeft) {
    auto *D = new TDkFiltreDateEdit(this);
    D->SetName(QString::fromLatin1(AName));
    D->SetParent(GroupDEGS);
    D->SetBounds(ALeft, 22, 110, 22);
    D->SetF_FieldName(QStringLiteral("DEGISTIRME_TARIHI"));
    D->SetF_FilterType(AType);
    return D;
  };
  DateDEGS1 = Tarih("DateDEGS1", DkFiltre::dftBuyukEsit, 10);
  DateDEGS2 = Tarih("DateDEGS2", DkFiltre::dftKucukEsit, 160);

  // The totals grid under the list.
  if (FAyar.AltToplam) {
    // The totals group exists only with this option; otherwise no second grid is created.
    GroupALT = new TGroupBox(this);
    GroupALT->SetName(QStringLiteral("GroupALT"));
    GroupALT->SetParent(this);
    GroupALT->SetAlign(alBottom);
    GroupALT->SetHeight(72);
    GroupALT->SetCaption(QStringLiteral("Alt Toplamlar"));
    DKRXDBGrid2 = new TDKRXDBGrid(this);
    DKRXDBGrid2->SetName(FAyar.AltGridAdi);
    DKRXDBGrid2->SetParent(GroupALT);
    DKRXDBGrid2->SetAlign(alClient);
    DKRXDBGrid2->SetReadOnly(true);
    // Clears the editing bit and adds selection of whole rows; the grid's other options stay as
    // they were.
    DKRXDBGrid2->SetOptions((DKRXDBGrid2->Options() & ~dgEditing) | dgRowSelect);
    // A highlighted cell keeps the selection colour. FindField returns null for a totals query
    // without a BTR column, and the background is then left alone.
    DKRXDBGrid2->OnGetCellParams = [](TObject *, TField *Field, TFont &, TColor &Background, bool Highlight) {
      if (Highlight || !Field || !Field->DataSet())
        return;
      if (TField *Btr = Field->DataSet()->FindField(QStringLiteral("BTR")))
        Background = static_cast<TColor>(BakiyeRengi(Btr->AsString()));
    };
  }

  // The list grid.
  DKRXDBGrid1 = new TDKRXDBGrid(this);
  DKRXDBGrid1->SetName(QStringLiteral("DKRXDBGrid1"));
  DKRXDBGrid1->SetParent(this);
  DKRXDBGrid1->SetAlign(alClient);
  DKRXDBGrid1->SetReadOnly(true);
  DKRXDBGrid1->SetOptions((DKRXDBGrid1->Options() & ~dgEditing) | dgRowSelect | dgAlwaysShowSelection);
  DKRXDBGrid1->SetDataSource(Arama_S);
  // Goes through the action and not straight to KartiniAcExecute, so the check for an empty list
  // applies here too.
  DKRXDBGrid1->OnDblClick = [this](TObject *) { KartiniAc->Execute(); };
  // Ties the column titles to the sort frame's combo and descending check and to FiltreleA, so
  // sorting by title and sorting on the page use the same controls. Without the frame the titles
  // stay plain.
  if (FAyar.BaslikSiralar)
    if (auto *Sira = dynamic_cast<TFR_FiltreSiralama *>(FindComponent(QStringLiteral("FR_FilterSort1")))) {
      DKRXDBGrid1->SetTitleButtons(true);
      DKRXDBGrid1->Dk_Sorter().SetFilterAction(FiltreleA);
      DKRXDBGrid1->Dk_Sorter().SetSortCombo(Sira->ComboSIRA(0));
      DKRXDBGrid1->Dk_Sorter().SetDescCheck(Sira->CheckTERS(0));
    }
  // The same call as at the loading of the settings, repeated because customising may have changed
  // the columns.
  DKRXDBGrid1->OnCustomize = [this](TObject *) {
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->FFormYetkiliDuzenle(TabYETKILI, DKRXDBGrid1);
  };

  // Enter in the grid opens the card; in a filter control it filters.
  SetKeyPreview(true);
  // With key preview on, the form sees the key before the focused control does. Buttons of the
  // filter panel are left out, so Enter on BtnTemizle does not start the filter.
  OnKeyPress = [this](TObject *, QChar &Key) {
    if (Key != QChar(13))
      return;
    QWidget *Odak = focusWidget();
    if (!Odak)
      return;
    // The focus can sit on a widget inside the grid as well as on the grid itself, so both cases
    // are tested.
    if (Odak == DKRXDBGrid1 || DKRXDBGrid1->isAncestorOf(Odak)) {
      Key = QChar(0);
      KartiniAc->Execute();
    } else if (PanelFILTRELE->isAncestorOf(Odak) && !qobject_cast<QAbstractButton *>(Odak)) {
      Key = QChar(0);
      Filtrele();
    }
  };
}

// Adds a filter page for the form. Setting the page control first puts the page among the others,
// and only then can it be moved to its place.
TTabSheet *TListeFormu::FiltreSayfasi(const char *AName, const QString &ACaption) {
  auto *T = new TTabSheet(this);
  T->SetName(QString::fromLatin1(AName));
  T->SetCaption(ACaption);
  T->SetPageControl(PageControl1);
  // The form's pages stand before "Sıralama" and "Yetkili".
  int Sira = 0;
  // Counts the form's earlier pages, leaving out the two fixed ones and the new page itself. With
  // two such pages the result is 2, so the new page takes index 2 and the fixed pages move one to
  // the right; pages thus keep the order of the calls.
  for (int I = 0; I < PageControl1->PageCount(); ++I)
    if (PageControl1->Pages(I) != TabSIRA && PageControl1->Pages(I) != TabYETKILI && PageControl1->Pages(I) != T)
      ++Sira;
  T->SetPageIndex(Sira);
  return T;
}

void TListeFormu::Etiket(QWidget *AParent, const QString &ACaption, int ALeft, int ATop, int AWidth) {
  auto *L = new TLabel(this);
  L->SetParent(AParent);
  L->SetCaption(ACaption);
  // A width of 0 or less leaves the label to size itself by its text.
  if (AWidth > 0) {
    L->SetAutoSize(false);
    L->SetWidth(AWidth);
  }
  L->SetLeft(ALeft);
  // The label is set 3 pixels lower so that its text lines up with an edit given the same top: in
  // TarihAraligi, 20 puts the edit at 20 and its label at 23.
  L->SetTop(ATop + 3);
}

// Builds a group with two date edits on the same column and hands them back through AFrom and ATo.
// The rows start at 20 and 46 and are 22 high, so the second ends at 68 and fits the group's
// height of 74.
TGroupBox *TListeFormu::TarihAraligi(QWidget *APage, const char *AGroupName, const QString &ACaption, int ATop,
                                     const QString &AField, const char *AFromName, const char *AToName,
                                     TDkFiltreDateEdit *&AFrom, TDkFiltreDateEdit *&ATo) {
  auto *G = new TGroupBox(this);
  G->SetName(QString::fromLatin1(AGroupName));
  G->SetParent(APage);
  G->SetCaption(ACaption);
  G->SetBounds(8, ATop, 300, 74);
  auto Tarih = [&](const char *AName, DkFiltre::TDateFilterType AType, int ATop2, const QString &ACap) {
    Etiket(G, ACap, 10, ATop2, 70);
    auto *D = new TDkFiltreDateEdit(this);
    D->SetName(QString::fromLatin1(AName));
    D->SetParent(G);
    D->SetBounds(88, ATop2, 120, 22);
    D->SetF_FieldName(AField);
    D->SetF_FilterType(AType);
    return D;
  };
  AFrom = Tarih(AFromName, DkFiltre::dftBuyukEsit, 20, QStringLiteral("Tarihinden"));
  ATo = Tarih(AToName, DkFiltre::dftKucukEsit, 46, QStringLiteral("Tarihine"));
  return G;
}

void TListeFormu::Kolon(TDKRXDBGrid *AGrid, const char *AField, const QString &ACaption, int AWidth) {
  TColumn *C = AGrid->Columns().Add();
  C->SetFieldName(QString::fromLatin1(AField));
  C->Title().SetCaption(ACaption);
  C->SetWidth(AWidth);
  // The audit columns: red font, white title on red.
  for (const char *A : {"KAYDEDEN", "DEGISTIREN", "DEGISTIRME_TARIHI"})
    if (qstrcmp(AField, A) == 0) {
      // The font is a copy: the colour reaches the column only when the copy is set back. The
      // title's font is handled the same way.
      TFont Yazi = C->Font();
      Yazi.Color = clRed;
      C->SetFont(Yazi);
      TFont Baslik = C->Title().Font();
      Baslik.Color = clWhite;
      C->Title().SetFont(Baslik);
      C->Title().SetColor(clRed);
    }
}

// The text has to match exactly, including the capital letter. Anything else, also an empty text,
// gets the last colour.
unsigned TListeFormu::BakiyeRengi(const QString &ABtr) {
  if (ABtr == QStringLiteral("Borç"))
    return 0x00FEDEDA;
  if (ABtr == QStringLiteral("Alacak"))
    return 0x00E8FFCE;
  return 0x00CEF3FF;
}

// Puts ASelect in place of the first line of the last list statement and keeps the rest, so the
// totals cover the same conditions as the list. This works only if the whole select list stands on
// the first base line: "SELECT A, B" / "FROM T" with ASelect "SELECT SUM(A)" becomes "SELECT
// SUM(A)" / "FROM T".
QString TListeFormu::TopToplamSQL(const QString &ASelect) const {
  QStringList L = Arama_QSQL_Text.split(QLatin1Char('\n'));
  if (L.isEmpty())
    return QString();
  L[0] = ASelect;
  return L.join(QLatin1Char('\n'));
}

// Adds up the given fields over the rows of the open list; the result has the same order as
// AFields. A closed query gives a zero for each field, and so does a value that cannot be
// converted to a number.
QList<double> TListeFormu::ListeToplamlari(const QList<TField *> &AFields) const {
  QList<double> T(AFields.size(), 0.0);
  if (!Arama_Q->Active())
    return T;
  const int N = Arama_Q->RecordCount();
  for (int R = 0; R < N; ++R)
    for (int I = 0; I < AFields.size(); ++I)
      T[I] += Arama_Q->RowFieldValue(R, AFields[I]).toDouble();
  return T;
}

void TListeFormu::AlanlariHazirla() {
  // The fields are created once per form; later calls return here.
  if (FAlanlarHazir || !Arama_Q->Connection())
    return;
  // The data fields from the base lines' prepared statement, which is not run (a run, even
  // one under a false condition, makes the engine read the table), then the calculated ones.
  Arama_Q->Close();
  // The statement gets the same editing and parameters as in Filtrele, so that it is described in
  // the form in which it will run.
  Arama_Q->SQL()->SetText(TabanSatirlari().join(QLatin1Char('\n')));
  SorguyuDuzenle(Arama_Q);
  ParametreAta(Arama_Q);
  Arama_Q->DescribeFieldDefs();
  // CreateFieldObject hands over ownership; release gives it up, and SetDataSet attaches the field
  // to the query, so no smart pointer may keep it.
  for (int I = 0; I < Arama_Q->FieldDefs().Count(); ++I)
    Arama_Q->FieldDefs().Items(I).CreateFieldObject().release()->SetDataSet(Arama_Q);
  HesapliAlanlariEkle();
  // Set last, so an exception on the way leaves the flag false and the next call tries again.
  FAlanlarHazir = true;
}

// The fields have to exist before the settings are loaded and before the audit columns are
// checked, since both work on Arama_Q. Temizle comes last and so has the final word on the filter
// controls. Without a connection nothing is loaded.
void TListeFormu::VarsayilanAyarYukle() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (!G || !D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  AlanlariHazirla();
  auto Tus = [this](TObject *, QChar &Key) {
    if (Key == QChar(13)) {
      Key = QChar(0);
      Filtrele();
    }
  };
  G->FFormAyarYukle(this, {FAyar.AyarTablosu}, {QString()}, Arama_Q, Tus, QString());
  Genel::KullaniciFiltreDoldur({ComboKAYD, ComboDEGS});
  G->FFormYetkiliDuzenle(TabYETKILI, DKRXDBGrid1);
  YetkiliAlanlariDenetle();
  AyarlarYuklendi();
  Temizle();
}

void TListeFormu::YetkiliAlanlariDenetle() {
  // A table without the audit columns (the complaints, the lost property) has nothing for
  // the "Yetkili" page to filter: a control whose column the list lacks is switched off,
  // and the page goes when none is left.
  bool Kalan = false;
  // Each control is listed twice because two views of it are needed: as TControl to switch it on
  // or off, and as TDkFiltreAlani to read its column.
  const QList<std::pair<TControl *, const TDkFiltreAlani *>> Kontroller = {
      {ComboKAYD, ComboKAYD}, {ComboDEGS, ComboDEGS}, {DateDEGS1, DateDEGS1}, {DateDEGS2, DateDEGS2}};
  for (const auto &[Kontrol, Alan] : Kontroller) {
    // Keeps what follows the last dot: "R.KAYDEDEN" becomes "KAYDEDEN", and a name without a dot
    // stays whole. The fields of the query carry no table prefix.
    const QString Ad = Alan->F_FieldName().section(QLatin1Char('.'), -1);
    // Relies on AlanlariHazirla having run; without fields each lookup would fail and the page
    // would disappear.
    const bool Var = Arama_Q->FindField(Ad) != nullptr;
    Kontrol->SetEnabled(Var);
    Kalan = Kalan || Var;
  }
  if (!Kalan)
    TabYETKILI->SetTabVisible(false);
}

void TListeFormu::FormGosterildi() {
  if (PageControl1->PageCount() > 0)
    PageControl1->SetActivePageIndex(0);
  // A null result leaves the focus where it is. A control of the component kind goes through the
  // library's SetFocus, a plain widget through Qt's.
  QWidget *Ilk = IlkKontrol();
  if (auto *C = dynamic_cast<TComponent *>(Ilk))
    TDkGenelCmp::SetFocus(C);
  else if (Ilk)
    Ilk->setFocus();
  const QList<TField *> Tutarlar = TutarAlanlari();
  if (!Tutarlar.isEmpty())
    TDkGenelCmp::FieldHassAyarla(Tutarlar, TutarFormati, TutarEditFormati);
  // Counterpart of the call in FormKapandi, which passes 0 instead of 1; both must use the same
  // key.
  if (EditGNLARM && !FAyar.GenelAramaAnahtari.isEmpty())
    Genel::FiltreDegeriSakla(EditGNLARM, 1, FAyar.GenelAramaAnahtari);
  Gosteriliyor();
}

// The settings are stored here while the controls still exist; caFree destroys the form only after
// this handler has returned.
void TListeFormu::FormKapandi(TCloseAction &Action) {
  if (gDkZenvaraGenel)
    gDkZenvaraGenel->FFormAyarKaydet(this, QString());
  if (EditGNLARM && !FAyar.GenelAramaAnahtari.isEmpty())
    Genel::FiltreDegeriSakla(EditGNLARM, 0, FAyar.GenelAramaAnahtari);
  Action = caFree;
  // The balloon belongs to the main form and would otherwise stay on screen after this form is
  // gone.
  if (AnaF && AnaF->JvBalloonHint1)
    AnaF->JvBalloonHint1->HideHint();
}

// Builds the list statement anew and opens it. FFormFiltreBasla and FFormFiltreBitir form a pair,
// so the second is called on success and also before an exception is passed on.
void TListeFormu::Filtrele() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (!G)
    return;
  // Normally done when the settings were loaded; this covers a form for which that step ended
  // early.
  AlanlariHazirla();
  // 1.
  G->FFormFiltreBasla(this, ActionList1, QString());
  try {
    FiltreOncesi();
    // 2. - 4.
    Arama_Q->Close();
    Arama_Q->SQL()->Clear();
    for (const QString &S : TabanSatirlari())
      Arama_Q->SQL()->Add(S);
    for (const QString &S : SabitSartlar())
      Arama_Q->SQL()->Add(S);
    // True means that the form has added its own conditions, and the general transfer from the
    // filter controls is then skipped.
    if (!KontrollerYerine(Arama_Q))
      TDkGenelCmp::FFormSQLKodAktar(Arama_Q, this, QString());
    // 5.
    Arama_QSQL_Text = Arama_Q->SQL()->Text().trimmed();
    // 6. - 7.
    TDkGenelCmp::FFormSiralamaSQLAktar(this, Arama_Q, QString());
    // Runs after Arama_QSQL_Text was taken, so its changes are missing from that copy and
    // KayitSayisiGoster has to apply them again. The parameters follow last, once the text is
    // final.
    SorguyuDuzenle(Arama_Q);
    ParametreAta(Arama_Q);
    Arama_Q->Open();
    AltToplamAl();
  } catch (...) {
    G->FFormFiltreBitir(this, ActionList1);
    throw;
  }
  // 8.
  if (FAyar.FiltreSayimi && AnaF && AnaF->PerfKayitSayisi())
    KayitSayisiGoster();
  else
    StatusBar1->Panels(1)->SetText(QString());
  // 9.
  G->FFormFiltreBitir(this, ActionList1);
  // With the focus in the grid, the next Enter opens the card of the current row instead of
  // filtering again.
  DKRXDBGrid1->setFocus();
}

void TListeFormu::Temizle() {
  // The general clearing comes first, so that values set by TemizleEk are not wiped out again.
  TDkGenelCmp::FFormTemizle(this, QString());
  TemizleEk();
}

void TListeFormu::KayitSayisiGoster() {
  // An open list also means that Filtrele has already stored the statement to count.
  if (!gDkZenvaraGenel || !Arama_Q->Active())
    return;
  // The list's own conditions, without the sort clause.
  TDkAdQuery Sayim(nullptr);
  // A separate query leaves the open list and its current row alone. It shares the connection and
  // the transaction, so it counts under the same view of the data as the list.
  Sayim.SetConnection(Arama_Q->Connection());
  Sayim.SetTransaction(Arama_Q->Transaction());
  Sayim.SQL()->SetText(Arama_QSQL_Text);
  SorguyuDuzenle(&Sayim);
  ParametreAta(&Sayim);
  StatusBar1->Panels(1)->SetText(
      QString::number(gDkZenvaraGenel->KayitSayisiAl1(&Sayim, FAyar.SayimTablosu, FAyar.SayimAnahtari)));
}

// True also while the list has never been opened. The message is shown from here, so callers only
// need to stop; without the general component the answer is the same but silent.
bool TListeFormu::ListeBos() {
  if (Arama_Q->Active() && !Arama_Q->IsEmpty())
    return false;
  if (gDkZenvaraGenel)
    gDkZenvaraGenel->MesajBilgi(gDkZenvaraGenel->_(QStringLiteral("Listelenmiş kayıt bulunamadı.")),
                                static_cast<std::uint16_t>(GenelMesajTipi), DKRXDBGrid1);
  return true;
}
