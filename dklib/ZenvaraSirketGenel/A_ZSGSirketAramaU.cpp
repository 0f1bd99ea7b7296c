/*
 * Lets the user find one company of the register and hands its record code back. Bagla gives the
 * query its connection and has to run before a search; DoShow resets the dialog for each showing.
 * FiltreleExecute builds and opens the query from the typed text, the chosen criterion and the
 * user's rights, and Sec takes the current row and closes the dialog with mrOk. EnterIlk links the
 * typing to the Enter key: it tells TamamExecute whether the rows on screen still belong to the
 * text.
 */
#include "dklib/ZenvaraSirketGenel/A_ZSGSirketAramaU.h"

#include "dklib/ZenvaraSirketGenel/D_ZSGSirketU.h"
#include "dklib/ZenvaraSirketGenel/ZsgKontrolU.h"
#include "dklib/ZenvaraSirketGenel/ZenvaraSirketGenelU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QToolTip>

// The query gets no connection or SQL here: Bagla sets the first and FiltreleExecute the second.
TA_ZSGSirketAramaF::TA_ZSGSirketAramaF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("A_ZSGSirketAramaF"));
  SetCaption(QStringLiteral("Şirket Arama"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  QFont F = font();
  F.setPixelSize(12);
  setFont(F);
  SetClientWidth(620);
  SetClientHeight(440);

  EditArama = new TEdit(this);
  EditArama->SetName(QStringLiteral("EditArama"));
  EditArama->SetParent(this);
  EditArama->SetBounds(12, 12, 380, 24);
  RadioKriter = new TRadioGroup(this);
  RadioKriter->SetName(QStringLiteral("RadioKriter"));
  RadioKriter->SetParent(this);
  RadioKriter->SetCaption(QStringLiteral("Arama Kriteri"));
  RadioKriter->SetBounds(404, 4, 204, 72);
  RadioKriter->SetColumns(2);
  // The order of these captions must stay that of CAlanlar in FiltreleExecute, which turns the
  // chosen index into a column.
  for (const char *K : {"Şirket Kodu", "Kısa Adı", "Ticari Unvanı", "Yetkilisi"})
    RadioKriter->Items().Add(QString::fromUtf8(K));
  RadioKriter->SetItemIndex(0);

  Arama_Q = new TDkAdQuery(this);
  Arama_Q->SetName(QStringLiteral("Arama_Q"));
  Arama_S = new TDataSource(this);
  Arama_S->SetDataSet(Arama_Q);
  DBGrid1 = ZsgKontrol::SirketIzgarasi(this, this, Arama_S, QRect(12, 84, 596, 290),
                                       {{"SIRKETKODU", "Şirket Kodu", 100},
                                        {"KISA_ADI", "Kısa Adı", 140},
                                        {"TICARI_UNVANI", "Ticari Unvanı", 220},
                                        {"YETKILISI", "Yetkilisi", 110}});
  DBGrid1->OnDblClick = [this](TObject *) { Sec(); };

  BtnSayi = ZsgKontrol::Dugme(this, this, "BtnSayi", 12, 382, 30, 28);
  BtnSayi->SetCaption(QStringLiteral("?"));
  BtnSayi->SetHint(QStringLiteral("Listelenen kayıt sayısını göster"));
  BtnTamam = ZsgKontrol::Dugme(this, this, "BtnTamam", 408, 382, 96, 28);
  BtnTamam->SetCaption(QStringLiteral("Tamam"));
  BtnTamam->OnClick = [this](TObject *) { Sec(); };
  BtnVazgec = ZsgKontrol::Dugme(this, this, "BtnVazgec", 512, 382, 96, 28);
  BtnVazgec->SetCaption(QStringLiteral("Vazgeç"));
  BtnVazgec->OnClick = [this](TObject *) { SetModalResult(mrCancel); };
  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(this);
  StatusBar1->AddPanel(QString(), 300);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  auto Eylem = [this](const char *AName, const QString &ACaption, TShortCut AKisayol) {
    auto *A = new TAction(this);
    A->SetName(QString::fromLatin1(AName));
    A->SetCaption(ACaption);
    A->SetShortCut(AKisayol);
    A->SetActionList(ActionList1);
    return A;
  };
  // VK_F1 + 1 is F2, and VK_F1 + 2 below is F3.
  Filtrele = Eylem("Filtrele", QStringLiteral("Filtrele"), ShortCut(VK_F1 + 1, TShiftState()));
  Filtrele->OnExecute = [this](TObject *) { FiltreleExecute(); };
  // Enter takes the path through TamamExecute, which may search first; the Tamam button and a
  // double click on the grid go straight to Sec.
  Tamam = Eylem("Tamam", QStringLiteral("Tamam"), ShortCut(VK_RETURN, TShiftState()));
  Tamam->OnExecute = [this](TObject *) { TamamExecute(); };
  Temizle = Eylem("Temizle", QStringLiteral("Temizle"), ShortCut(VK_F1 + 2, TShiftState()));
  Temizle->OnExecute = [this](TObject *) { EditArama->clear(); };
  Kapat = Eylem("Kapat", QStringLiteral("Kapat"), ShortCut(VK_ESCAPE, TShiftState()));
  Kapat->OnExecute = [this](TObject *) { SetModalResult(mrCancel); };
  // RecordCount is asked only of an open query; before the first search the count shown is 0.
  BtnSayi->OnClick = [this](TObject *) {
    StatusBar1->Panels(0)->SetText(QString::number(Arama_Q->Active() ? Arama_Q->RecordCount() : 0));
  };
  EditArama->OnChange = [this](TObject *) { EnterIlk = true; };
}

TA_ZSGSirketAramaF::~TA_ZSGSirketAramaF() { QToolTip::hideText(); }

void TA_ZSGSirketAramaF::Bagla(TZenvaraSirketGenel *ADkZSG) {
  DkZSG = ADkZSG;
  Arama_Q->SetConnection(DkZSG->D_Sirket->Sirket_DB);
}

void TA_ZSGSirketAramaF::DoShow() {
  TForm::DoShow();
  EditArama->clear();
  // These come after the clear, because emptying a filled edit can fire OnChange, which would
  // leave EnterIlk true for a dialog nobody has typed in yet.
  Aktar = 0;
  EnterIlk = false;
  EditArama->SetFocus();
}

void TA_ZSGSirketAramaF::FiltreleExecute() {
  if (!DkZSG || !DkZSG->DkGenel)
    return;
  TDkZenvaraGenelCmp *G = DkZSG->DkGenel;
  // 1. The companies the user may open; inactive ones too.
  EnterIlk = false;
  EditArama->SetFocus();
  // The query is closed before its SQL text and parameters change.
  Arama_Q->Close();
  // Both forms of the statement end inside a WHERE clause (1=1 for the administrator), so the text
  // condition below can be added with AND in either case.
  QString Sql = QStringLiteral("SELECT S.BLKODU, S.SIRKETKODU, S.KISA_ADI, S.TICARI_UNVANI, S.YETKILISI FROM SIRKET S");
  if (G->Yetkili)
    Sql += QStringLiteral(" WHERE 1=1");
  else
    Sql += QStringLiteral(" JOIN PERSONEL_YETKI P ON S.BLKODU=P.BLSIRKETKODU WHERE "
                          "P.BLPERSONELKODU=:PER AND (P.YETKILER LIKE :Y1 OR P.YETKILER LIKE :Y2)");
  // 3. The criterion's column contains the text (any letter case), and orders the list.
  static const char *const CAlanlar[] = {"SIRKETKODU", "KISA_ADI", "TICARI_UNVANI", "YETKILISI"};
  // The clamp turns an index of -1 (nothing chosen) into 0, which is SIRKETKODU. The column name
  // comes from the fixed list; the typed text reaches the statement only as a parameter.
  const QString Alan =
      QStringLiteral("S.") + QLatin1String(CAlanlar[std::clamp(RadioKriter->ItemIndex(), 0, 3)]);
  const QString Metin = EditArama->Text().trimmed();
  if (!Metin.isEmpty())
    Sql += QStringLiteral(" AND UPPER(") + Alan + QStringLiteral(") LIKE :ARA");
  Sql += QStringLiteral(" ORDER BY ") + Alan;
  Arama_Q->SQL()->SetText(Sql);
  if (!G->Yetkili) {
    bool Ok = false;
    // A record code that is no number becomes -1 for the rights condition.
    const qint64 Per = G->PersonelBlKodu.toLongLong(&Ok);
    Arama_Q->ParamByName(QStringLiteral("PER"))->SetAsLargeInt(Ok ? Per : -1);
    // Two patterns cover both line endings of the rights text: after the name, "\r\n" does not
    // match the pattern with "\n" alone, nor the other way round.
    Arama_Q->ParamByName(QStringLiteral("Y1"))->SetAsString(QStringLiteral("%") + DkZSG->KPYetkiAdi +
                                                           QStringLiteral("\r\n%"));
    Arama_Q->ParamByName(QStringLiteral("Y2"))->SetAsString(QStringLiteral("%") + DkZSG->KPYetkiAdi +
                                                           QStringLiteral("\n%"));
  }
  if (!Metin.isEmpty())
    Arama_Q->ParamByName(QStringLiteral("ARA"))->SetAsString(QStringLiteral("%") + TDkGenelCmp::DkUpperCase(Metin) +
                                                            QStringLiteral("%"));
  // 4.
  Arama_Q->Open();
  // Going to the last row first makes the count complete even if rows are fetched in portions;
  // First then puts the cursor back on the top row.
  Arama_Q->Last();
  const int Sayi = Arama_Q->RecordCount();
  Arama_Q->First();
  StatusBar1->Panels(0)->SetText(G->_(QStringLiteral("Kayıt Sayısı : ")) + QString::number(Sayi));
  // With the text selected, the next typing replaces it.
  EditArama->selectAll();
}

// Changed text with the focus outside the grid searches, and a single hit is chosen at once. With
// the focus in the grid, or with unchanged text and rows present, the current row is chosen.
// Unchanged text without rows searches again. Since a search resets EnterIlk, typing, Enter and
// Enter again searches and then chooses the first row.
void TA_ZSGSirketAramaF::TamamExecute() {
  const bool GridOdakta = focusWidget() == DBGrid1;
  const bool SatirVar = Arama_Q->Active() && !Arama_Q->IsEmpty();
  if (EnterIlk && !GridOdakta) {
    FiltreleExecute();
    if (Arama_Q->RecordCount() == 1)
      Sec();
  } else if ((EnterIlk && GridOdakta) || (!EnterIlk && SatirVar)) {
    Sec();
  } else {
    FiltreleExecute();
  }
}

// Without a current row nothing happens and the dialog stays open. The code goes both to this
// dialog's Aktar and to the one of DkZSG.
void TA_ZSGSirketAramaF::Sec() {
  if (!Arama_Q->Active() || Arama_Q->IsEmpty())
    return;
  Aktar = Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  if (DkZSG)
    DkZSG->Aktar = Aktar;
  SetModalResult(mrOk);
}
