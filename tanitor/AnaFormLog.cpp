// The main form's logs: the transfer log of the page "Aktarım Logları" with its filters
// and corrections, and the diagnostic lines of the page "Log".
#include "tanitor/AnaFormU.h"

#include "dklib/controls/filter/DkFiltreLangComboU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "tanitor/AkbsListesiU.h"
#include "tanitor/D_GenelU.h"
#include "tanitor/GenelU.h"

#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace {

// The fixed texts of the results chosen by hand, by code.
QString ElleSonucMetni(int AKod) {
  // Codes 1 and 2 stand for a completed entry and exit, 3 and 4 for a refused exit and entry. They
  // must match the tags given to the menu items in CreateLogSayfalari; another code gets an empty
  // text.
  switch (AKod) {
  case 1:
    return QStringLiteral("Girişi Yapıldı.");
  case 2:
    return QStringLiteral("Çıkışı Yapıldı.");
  case 3:
    return QStringLiteral("Müşteriye ait giriş kaydı bulunamadığı için çıkış yapılamadı.");
  case 4:
    return QStringLiteral("Müşteriye ait giriş kaydı olduğu için tekrar giriş yapılamadı.");
  default:
    return QString();
  }
}

} // namespace

// ---------------------------------------------------------------------------------------
// The pages.

void TAnaF::CreateLogSayfalari() {
  // The transfer log's table: the transfer list's fields without the stay dates, with the
  // time of the result.
  LogSrc_M = new TDkMemoryData(this);
  LogSrc_M->SetName(QStringLiteral("LogSrc_M"));
  // The fields have to be in place before CreateDataSet builds the table from them.
  Tanitor::AkbsAlanlariEkle(LogSrc_M, true);
  LogSrc_M->CreateDataSet();
  LogSrc_S = new TDataSource(this);
  LogSrc_S->SetName(QStringLiteral("LogSrc_S"));
  LogSrc_S->SetDataSet(LogSrc_M);

  // 1. The filter bar: each filter under its label, the list button last.
  PanelLogFiltre = new TPanel(this);
  PanelLogFiltre->SetName(QStringLiteral("PanelLogFiltre"));
  PanelLogFiltre->SetParent(TabSheetAktarimLoglari);
  PanelLogFiltre->SetAlign(alTop);
  PanelLogFiltre->SetHeight(58);
  PanelLogFiltre->SetCaption(QString());
  // X is the left edge of the next filter, and the lambda below moves it on by reference. With the
  // widths used here the filters start at 8, 138, 268, 348, 488 and 628, which leaves X at 808 for
  // the list button.
  int X = 8;
  TLabel *LabelTur = nullptr;
  // A filter under its label; the next one stands 10 pixels to the right.
  auto Filtre = [this, &X]<class T>(T *&AControl, const char *AName, const char *ALabelName, const char *ACaption,
                                    int AWidth) {
    auto *L = NewControl<TLabel>(this, PanelLogFiltre, ALabelName, X, 6, AWidth, 16);
    L->SetCaption(QString::fromUtf8(ACaption));
    AControl = NewControl<T>(this, PanelLogFiltre, AName, X, 24, AWidth, 24);
    X += AWidth + 10;
    // The label is handed back so that a control can be tied to it, as ComboTur is through
    // SetF_Label.
    return L;
  };
  Filtre(DateEditGirisTarihi, "DateEditGirisTarihi", "LabelGirisTarihi", "Giriş Tarihi", 120);
  Filtre(DateEditCikisTarihi, "DateEditCikisTarihi", "LabelCikisTarihi", "Çıkış Tarihi", 120);
  Filtre(EditOdaNo, "EditOdaNo", "LabelOdaNo", "Oda No", 70);
  Filtre(EditAdi, "EditAdi", "LabelAdi", "Adı", 130);
  Filtre(EditSoyadi, "EditSoyadi", "LabelSoyadi", "Soyadı", 130);
  LabelTur = Filtre(ComboTur, "ComboTur", "LabelTur", "Türü", 170);
  // The user can pick an entry but not type one. This matters because LogListele joins the combo's
  // value to its SQL text instead of passing it as a parameter.
  ComboTur->SetStyle(csDropDownList);
  ComboTur->SetF_Label(LabelTur);
  // Value is a ready list of ISLEM_SONUC codes for an IN (...) condition. "0" is the exception:
  // LogListele reads it as every result other than 0.
  const struct {
    const char *Text;
    const char *Value;
  } Turler[] = {{"Tümü", "0"}, {"Tamamlanan İşlemler", "1,2"}, {"Hatalı İşlemler", "3,4"}, {"Silinen İşlemler", "5"}};
  // Texts and values are added in pairs, so that the same index finds both.
  for (const auto &T : Turler) {
    ComboTur->Items().Add(QString::fromUtf8(T.Text));
    ComboTur->Values().Add(QString::fromLatin1(T.Value));
  }
  ComboTur->SetItemIndex(0);
  auto *BtnListele = NewControl<TButton>(this, PanelLogFiltre, "BtnListele", X, 23, 110, 26);
  BtnListele->SetCaption(actListele->Caption());
  BtnListele->OnClick = [this](TObject *) { actListele->Execute(); };

  // 2. The legend of the row colours at the foot of the page.
  auto *PanelLejant = new TPanel(this);
  PanelLejant->SetName(QStringLiteral("PanelLejant"));
  PanelLejant->SetParent(TabSheetAktarimLoglari);
  PanelLejant->SetAlign(alBottom);
  PanelLejant->SetHeight(30);
  PanelLejant->SetCaption(QString());
  PanelLejant->SetBevelOuter(bvNone);
  // Shape holds the address of a form member, which lets the loop below store each new panel in
  // the member it belongs to.
  const struct {
    TPanel **Shape;
    const char *Name;
    const char *LabelName;
    const char *Text;
    TColor Color;
  } Lejant[] = {{&ShapeTamamlanan, "ShapeTamamlanan", "LabelTamamlanan", "Tamamlanan İşlemler", Tanitor::RenkTamamlanan},
                {&ShapeHatali, "ShapeHatali", "LabelHatali", "Hatalı İşlemler", Tanitor::RenkHatali},
                {&ShapeSilinen, "ShapeSilinen", "LabelSilinen", "Silinen İşlemler", Tanitor::RenkSilinen}};
  // Each legend entry takes 190 pixels, so the colour boxes stand at 8, 198 and 388, with their
  // texts 22 pixels further right.
  int LX = 8;
  for (const auto &L : Lejant) {
    auto *S = NewControl<TPanel>(this, PanelLejant, L.Name, LX, 7, 16, 16);
    S->SetCaption(QString());
    S->SetBevelOuter(bvNone);
    S->SetColor(ColorToQColor(L.Color));
    auto *E = NewControl<TLabel>(this, PanelLejant, L.LabelName, LX + 22, 7, 150, 16);
    E->SetCaption(QString::fromUtf8(L.Text));
    *L.Shape = S;
    LX += 190;
  }

  // 3. The selected row's message over the legend.
  GroupBoxAciklama = new TGroupBox(this);
  GroupBoxAciklama->SetName(QStringLiteral("GroupBoxAciklama"));
  GroupBoxAciklama->SetParent(TabSheetAktarimLoglari);
  GroupBoxAciklama->SetCaption(QStringLiteral("Aktarım Açıklaması"));
  GroupBoxAciklama->SetAlign(alBottom);
  GroupBoxAciklama->SetHeight(96);
  MemoAciklama = new TDBMemo(this);
  MemoAciklama->SetName(QStringLiteral("MemoAciklama"));
  MemoAciklama->SetParent(GroupBoxAciklama);
  MemoAciklama->SetAlign(alClient);
  MemoAciklama->SetReadOnly(true);
  // The memo shares LogSrc_S with the grid, so it follows the selected row without any code of its
  // own.
  MemoAciklama->SetDataSource(LogSrc_S);
  MemoAciklama->SetDataField(QStringLiteral("ISLEM_MESAJ"));

  // 4. The grid with its menu: whole rows, coloured by their result.
  PopupMenuLog = new TPopupMenu(this);
  PopupMenuLog->SetName(QStringLiteral("PopupMenuLog"));
  // The tag carries the result code that the item writes; items that write no result get 0.
  auto Oge = [this](const char *AName, const QString &ACaption, int ATag) {
    auto *M = new TMenuItem(this);
    M->SetName(QString::fromLatin1(AName));
    M->SetCaption(ACaption);
    M->SetTag(ATag);
    return M;
  };
  T1 = Oge("T1", QStringLiteral("Aktarım Listesine Taşı"), 0);
  T1->OnClick = [this](TObject *) { AktarimListesineTasi(); };
  N1 = Oge("N1", QStringLiteral("İşlem Sonucu"), 0);
  G1 = Oge("G1", QStringLiteral("Giriş Başarılı"), 1);
  N2 = Oge("N2", QStringLiteral("Çıkış Başarılı"), 2);
  N3 = Oge("N3", QStringLiteral("Çıkış İşlemi Yapılamadı"), 3);
  G2 = Oge("G2", QStringLiteral("Giriş İşlemi Yapılamadı"), 4);
  // All four results are put into the submenu once, and IslemSonucuMenusuHazirla later hides the
  // two that do not fit the row. M is captured by value, so each handler keeps its own item and
  // passes on that item's tag.
  for (TMenuItem *M : {G1, N2, N3, G2}) {
    M->OnClick = [this, M](TObject *) { IslemSonucuDuzelt(int(M->Tag())); };
    N1->Add(M);
  }
  N1->OnClick = [this](TObject *) { IslemSonucuMenusuHazirla(); };
  PopupMenuLog->Items()->Add(T1);
  PopupMenuLog->Items()->Add(N1);
  // The submenu shows what fits the row whichever way it is opened.
  if (QMenu *Alt = N1->QtMenu())
    connect(Alt, &QMenu::aboutToShow, this, [this] { IslemSonucuMenusuHazirla(); });
  PopupMenuLog->OnPopup = [this](TObject *) { IslemSonucuMenusuHazirla(); };

  DKRXDBGrid2 = new TDKRXDBGrid(this);
  DKRXDBGrid2->SetName(QStringLiteral("DKRXDBGrid2"));
  DKRXDBGrid2->SetParent(TabSheetAktarimLoglari);
  DKRXDBGrid2->SetAlign(alClient);
  DKRXDBGrid2->SetReadOnly(true);
  // Row selection is added and editing taken away; the grid's other options stay as they were.
  DKRXDBGrid2->SetOptions((DKRXDBGrid2->Options() | dgRowSelect) & ~dgEditing);
  DKRXDBGrid2->SetDataSource(LogSrc_S);
  DKRXDBGrid2->SetPopupMenu(PopupMenuLog);
  const struct {
    const char *Field;
    const char *Title;
    int Width;
  } Sutunlar[] = {{"ISLEM_TURU_STR", "İşlem Türü", 70}, {"ISLEM_ZAMANI", "İşlem Zamanı", 90}, {"TC_NO", "T.C.", 95},
                  {"BELGE_NO", "Belge No", 90},         {"ADI", "Adı", 110},                  {"SOYADI", "Soyadı", 110},
                  {"BABA_ADI", "Baba Adı", 90},         {"ANNE_ADI", "Anne Adı", 90},         {"DOGUM_TARIHI", "Doğum Tarihi", 85},
                  {"DOGUM_YERI", "Doğum Yeri", 90},     {"ULKE_KODU", "Ülke Kodu", 70},       {"PLAKA", "Plaka", 80},
                  {"ODA_NO", "Oda No", 60}};
  DKRXDBGrid2->Columns().Clear();
  for (const auto &S : Sutunlar) {
    TColumn *C = DKRXDBGrid2->Columns().Add();
    C->SetFieldName(QString::fromLatin1(S.Field));
    C->Title().SetCaption(QString::fromUtf8(S.Title));
    C->SetWidth(S.Width);
  }
  DKRXDBGrid2->OnGetCellParams = [this](TObject *, TField *, TFont &AFont, TColor &Background, bool Highlight) {
    Tanitor::AkbsSatirRengi(LogSrc_M, AFont, Background, Highlight);
  };

  // 5. "Log": the diagnostic lines, newest first.
  MemoLog = new TMemo(this);
  MemoLog->SetName(QStringLiteral("MemoLog"));
  MemoLog->SetParent(TabSheetLog);
  MemoLog->SetAlign(alClient);
  MemoLog->SetReadOnly(true);
}

// ---------------------------------------------------------------------------------------
// The transfer log.

void TAnaF::LogListele() {
  // The grid and the memo stand still while the table is emptied and refilled. A database error is
  // caught below, so the matching EnableControls at the end still runs; without it the controls
  // would stay frozen.
  LogSrc_M->DisableControls();
  try {
    // 1. An empty list.
    LogSrc_M->EmptyDataSet();
    // 2. One condition per line; what the user typed goes in as parameters.
    auto Q = std::make_unique<TDkAdQuery>(nullptr);
    Q->SetConnection(D_Genel->Zenvara_DB);
    TStrings *S = Q->SQL();
    // The condition that is true for every row lets each later line begin with AND, whichever
    // filters are filled in.
    S->Add(QStringLiteral("SELECT * FROM OTEL_AKBS WHERE 1=1"));
    // "Hatalı İşlemler" gives "3,4" and so the condition ISLEM_SONUC IN (3,4). "Tümü" leaves out
    // only result 0, the value that AktarimListesineTasi writes when it sends a row back to the
    // transfer list.
    const QString Tur = ComboTur->GetValue();
    if (Tur == QLatin1String("0") || Tur.isEmpty())
      S->Add(QStringLiteral("AND ISLEM_SONUC <> 0"));
    else
      S->Add(QStringLiteral("AND ISLEM_SONUC IN (") + Tur + QStringLiteral(")"));
    // The room number must match exactly as typed, while the two names below are trimmed and
    // searched as part of the stored name.
    if (!EditOdaNo->Text().isEmpty())
      S->Add(QStringLiteral("AND ODA_NO = :ODA_NO"));
    if (!EditAdi->Text().trimmed().isEmpty())
      S->Add(QStringLiteral("AND ADI LIKE :ADI"));
    if (!EditSoyadi->Text().trimmed().isEmpty())
      S->Add(QStringLiteral("AND SOYADI LIKE :SOYADI"));
    if (DateEditGirisTarihi->Date() > 0)
      S->Add(QStringLiteral("AND #001CAST(GIRIS_TARIHI AS DATE)#001 >=") +
             QuotedStr(GenelU::TarihIngilizceAy(QString(), DateEditGirisTarihi->Date())));
    if (DateEditCikisTarihi->Date() > 0)
      S->Add(QStringLiteral("AND #001CAST(CIKIS_TARIHI AS DATE)#001 <=") +
             QuotedStr(GenelU::TarihIngilizceAy(QString(), DateEditCikisTarihi->Date())));
    // Parameters are filled only once the SQL text is complete. Each test here has to stay the
    // same as the one that added its line above, or a parameter would be missing or left without a
    // value.
    if (!EditOdaNo->Text().isEmpty())
      Q->ParamByName(QStringLiteral("ODA_NO"))->SetAsString(EditOdaNo->Text());
    // "al" becomes "%al%" and so finds "Halil" as well. A % or _ that the user types also works as
    // a wildcard.
    if (!EditAdi->Text().trimmed().isEmpty())
      Q->ParamByName(QStringLiteral("ADI"))->SetAsString(QLatin1Char('%') + EditAdi->Text().trimmed() + QLatin1Char('%'));
    if (!EditSoyadi->Text().trimmed().isEmpty())
      Q->ParamByName(QStringLiteral("SOYADI"))
          ->SetAsString(QLatin1Char('%') + EditSoyadi->Text().trimmed() + QLatin1Char('%'));
    // 3. Every row copied.
    Q->Open();
    while (!Q->Eof()) {
      // Until Post the new row is in the insert state. If the copy fails in between, the handler
      // below cancels that half-filled row and keeps the finished ones.
      LogSrc_M->Append();
      TDkGenelCmp::AssignDsRecord(Q.get(), LogSrc_M, QStringList());
      LogSrc_M->Post();
      Q->Next();
    }
  } catch (const Exception &) {
    // 4. A listing error leaves what was copied so far.
    if (LogSrc_M->State() == dsInsert)
      LogSrc_M->Cancel();
  }
  // Appending leaves the last row current, so the list is taken back to its top before the
  // controls are switched on again.
  LogSrc_M->First();
  LogSrc_M->EnableControls();
}

// ISLEM_TURU 1 is an entry and offers results 1 and 4; any other value is treated as an exit and
// offers 2 and 3. Only visibility is set, so running this several times for one opening of the
// menu changes nothing.
void TAnaF::IslemSonucuMenusuHazirla() {
  if (LogSrc_M->IsEmpty())
    return;
  const bool Giris = LogSrc_M->FieldByName(QStringLiteral("ISLEM_TURU"))->AsInteger() == 1;
  G1->SetVisible(Giris);
  G2->SetVisible(Giris);
  N2->SetVisible(!Giris);
  N3->SetVisible(!Giris);
}

void TAnaF::IslemSonucuDuzelt(int AKod) {
  if (LogSrc_M->IsEmpty())
    return;
  // The key is read from the current row before anything is written, because LogListele empties
  // the table.
  const qint64 Kod = LogSrc_M->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  // The values stand in the order in which the parameters appear in the statement; keep both in
  // step.
  D_Genel->Zenvara_DB->ExecSQL(
      QStringLiteral("UPDATE OTEL_AKBS SET ISLEM_SONUC = :ISLEM_SONUC, ISLEM_MESAJ = :ISLEM_MESAJ, "
                     "ISLEM_ZAMANI = :ISLEM_ZAMANI WHERE BLKODU = :BLKODU"),
      {AKod, ElleSonucMetni(AKod), QDateTime::currentDateTime(), Kod});
  // The list is read again with the current filters, so a corrected row can drop out of it: one
  // changed from 4 to 1 is gone while "Hatalı İşlemler" is chosen. The selection returns to the
  // first row.
  LogListele();
}

void TAnaF::AktarimListesineTasi() {
  if (LogSrc_M->IsEmpty())
    return;
  const int Sonuc = LogSrc_M->FieldByName(QStringLiteral("ISLEM_SONUC"))->AsInteger();
  // Only failed (3, 4) and deleted (5) rows may go back; a completed one (1, 2) stays in the log.
  if (Sonuc < 3 || Sonuc > 5)
    return;
  const qint64 Kod = LogSrc_M->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  // Result 0 takes the record out of what LogListele selects, and the old message is cleared with
  // it.
  D_Genel->Zenvara_DB->ExecSQL(QStringLiteral("UPDATE OTEL_AKBS SET ISLEM_SONUC = 0, ISLEM_MESAJ = NULL, "
                                              "ISLEM_ZAMANI = :ISLEM_ZAMANI WHERE BLKODU = :BLKODU"),
                               {QDateTime::currentDateTime(), Kod});
  // This removes the row from the table in memory only; the record stays in OTEL_AKBS. It comes
  // after the update, so that an update that throws leaves the row on screen.
  LogSrc_M->Delete();
}

// ---------------------------------------------------------------------------------------
// The diagnostic log.

void TAnaF::LogYaz(int AYer, const QString &AMetin) {
  // While the "Log" tab is hidden, lines are dropped and not kept for later.
  if (!TabSheetLog->TabVisible())
    return;
  // The line carries the page open in the browser, or the police address when there is no browser
  // or no page yet.
  QString Adres = DkChromium1 ? DkChromium1->URL() : QString();
  if (Adres.isEmpty())
    Adres = Tanitor::PolisAdresi();
  // AYer is a fixed number that marks the calling place, such as 1483 for an error in a browser
  // step. Message and address are filled in by one arg call, so that a percent sign in the
  // message, as in "%4", is not taken for a placeholder.
  const QString Satir = QStringLiteral("Saat: %1 - Satır Numarası: %2 : %3 - URL : %4")
                            .arg(FormatDateTime(FormatSettings.LongTimeFormat, Now()))
                            .arg(AYer)
                            .arg(AMetin, Adres);
  // The newest line on top.
  QTextCursor C(MemoLog->document());
  // A cursor of its own on the document writes at the top without moving the user's cursor, and
  // the memo's read-only setting does not stop it.
  C.movePosition(QTextCursor::Start);
  // The first line gets no line break, which would leave an empty line at the bottom.
  C.insertText(MemoLog->document()->isEmpty() ? Satir : Satir + QLatin1Char('\n'));
}
