// Unit Genel: the duplicate-record finder that the guest and current-account cards run
// before a new record is saved.
#include "misafira/shell/GenelU.h"
#include "misafira/shell/GenelYardimci.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Dialogs.h"

#include <QPalette>

#include <cmath>
#include <memory>

namespace Genel {

namespace {

const QString CMukerrerSatirSonu = QStringLiteral("\r\n");

// The card's value of a column upper-cased as the stored rows are compared: every letter
// as its plain capital (FUPEng). The core routine turns an apostrophe into character 0 (a
// guard of quoted literals); the value goes in as a parameter, so the apostrophe stays and
// "O'Brien" finds "O'BRIEN".
QString KarsilastirmaDegeri(TDataSet *DataSet, const QString &Alan) {
  const QString Deger = DataSet->FieldByName(Alan)->AsString();
  QString Buyuk = TDkGenelCmp::FUPEng(Deger);
  for (int I = 0; I < Deger.size(); ++I)
    if (Deger.at(I) == QLatin1Char('\''))
      Buyuk[I] = QLatin1Char('\'');
  return Buyuk;
}

// The stored column as the card's values are written (KarsilastirmaDegeri): upper-cased by
// the database and every Turkish capital (and the dotless i, which some upper-casings
// leave) replaced by its plain letter. UPPER alone leaves "ŞAHİN", which the collation of
// the hotel database does not take for "SAHIN".
QString KolonIfadesi(const QString &Alan) {
  static const char *const Harfler[][2] = {{"Ç", "C"}, {"Ğ", "G"}, {"İ", "I"}, {"ı", "I"},
                                           {"Ö", "O"}, {"Ş", "S"}, {"Ü", "U"}};
  QString Ifade = QStringLiteral("UPPER(") + Alan + QLatin1Char(')');
  for (const auto &H : Harfler)
    Ifade = QStringLiteral("REPLACE(%1,'%2','%3')").arg(Ifade, QString::fromUtf8(H[0]), QString::fromUtf8(H[1]));
  return Ifade;
}

void NavyYazi(QWidget *W, int Boyut = 0) {
  QPalette P = W->palette();
  P.setColor(QPalette::WindowText, ColorToQColor(clNavy));
  P.setColor(QPalette::ButtonText, ColorToQColor(clNavy));
  W->setPalette(P);
  if (Boyut > 0) {
    QFont F = W->font();
    F.setPointSize(Boyut);
    W->setFont(F);
  }
}

// Step 5: the list of the duplicates on a panel of its own with the question under it;
// the answer of the panel window.
int MukerrerListesiGoster(TDkZenvaraGenelCmp *G, TDkAdQuery *Q, const QString &KodAlani,
                          const QStringList &Alanlar, const QStringList &Basliklar, const QString &Soru) {
  auto Panel = std::make_unique<TPanel>(nullptr);
  Panel->SetName(QStringLiteral("PanelMukerrer"));
  Panel->SetCaption(QString());
  Panel->SetBounds(0, 0, 500, 200);
  QFont Kalin = Panel->font();
  Kalin.setBold(true);
  Panel->setFont(Kalin);

  auto *Kaynak = new TDataSource(Panel.get());
  Kaynak->SetDataSet(Q);

  // The buttons, the status bar and the question stand at the bottom, the list above them.
  auto *Durum = new TStatusBar(Panel.get());
  Durum->SetName(QStringLiteral("StatusBarMukerrer"));
  Durum->SetParent(Panel.get());
  Durum->SetSimplePanel(true);
  Durum->SetSimpleText(QStringLiteral("Listelenen kayıt sayısı : ") + QString::number(Q->RecordCount()));

  auto *AltBar = new TPanel(Panel.get());
  AltBar->SetName(QStringLiteral("PanelMukerrerButon"));
  AltBar->SetParent(Panel.get());
  AltBar->SetCaption(QString());
  AltBar->SetHeight(32);
  AltBar->SetAlign(alBottom);
  auto *Evet = new TButton(Panel.get());
  Evet->SetName(QStringLiteral("BtnMukerrerEvet"));
  Evet->SetParent(AltBar);
  Evet->SetCaption(G->_(QStringLiteral("Evet")));
  Evet->SetModalResult(mrYes);
  Evet->SetBounds(2, 2, 248, 28);
  auto *Hayir = new TButton(Panel.get());
  Hayir->SetName(QStringLiteral("BtnMukerrerHayir"));
  Hayir->SetParent(AltBar);
  Hayir->SetCaption(G->_(QStringLiteral("Hayır")));
  Hayir->SetModalResult(mrNo);
  Hayir->SetBounds(250, 2, 248, 28);
  Hayir->SetDefault(true);

  auto *Etiket = new TLabel(Panel.get());
  Etiket->SetName(QStringLiteral("LabelMukerrerSoru"));
  Etiket->SetParent(Panel.get());
  Etiket->SetWordWrap(true);
  Etiket->SetCaption(Soru);
  Etiket->setAlignment(Qt::AlignCenter);
  NavyYazi(Etiket, 10);
  Etiket->SetHeight(44);
  Etiket->SetAlign(alBottom);

  auto *Grid = new TDKRXDBGrid(Panel.get());
  Grid->SetName(QStringLiteral("DBGridMukerrer"));
  Grid->SetParent(Panel.get());
  Grid->SetReadOnly(true);
  Grid->SetDataSource(Kaynak);
  Grid->SetAlign(alClient);
  TFont BaslikYazisi = TFont::FromQFont(Kalin, clNavy);
  // Only these columns: the ones the open query gave the grid go first.
  Grid->Columns().BeginUpdate();
  Grid->Columns().Clear();
  auto Kolon = [&](const QString &AAlan, const QString &ABaslik, int AGenislik) {
    TColumn *C = Grid->Columns().Add();
    C->SetFieldName(AAlan);
    C->Title().SetCaption(ABaslik);
    C->Title().SetFont(BaslikYazisi);
    C->SetWidth(AGenislik);
  };
  Kolon(KodAlani, G->_(QStringLiteral("Bilg.Kodu")), 60);
  for (int I = 0; I < Alanlar.size(); ++I)
    Kolon(Alanlar.at(I), I < Basliklar.size() ? Basliklar.at(I) : Alanlar.at(I), 100);
  Grid->Columns().EndUpdate();

  const int Sonuc = G->PanelFormGoster(Panel.get(), G->_(QStringLiteral("Mükerrer Kayıtlar")), true, true, false);
  Grid->SetDataSource(nullptr);
  return Sonuc;
}

} // namespace

QString MukerrerKayitBilgisi(TDataSet *Kayit, const QString &KodAlani, const QStringList &Alanlar,
                             const QStringList &Basliklar) {
  QString Metin = QStringLiteral("Bilg.Kodu") + QLatin1Char('\t') + QStringLiteral(": ") +
                  Kayit->FieldByName(KodAlani)->AsString();
  for (int I = 0; I < Alanlar.size(); ++I)
    Metin += CMukerrerSatirSonu + (I < Basliklar.size() ? Basliklar.at(I) : Alanlar.at(I)) + QLatin1Char('\t') +
             QStringLiteral(": ") + Kayit->FieldByName(Alanlar.at(I))->AsString();
  return Metin;
}

bool MukerrerKayitKontrol(TDataSet *DataSet, const QString &Tablo, const QString &KodAlani, double Kod,
                          const QStringList &VeAlanlari, const QStringList &VeyaAlanlari,
                          const QStringList &ListeAlanlari, const QStringList &Basliklar) {
  if (!DataSet || VeAlanlari.isEmpty())
    throw Exception(QStringLiteral("Mükerrer kayıt kontrolü için en az bir karşılaştırma alanı gerekir."));
  TDkZenvaraGenelCmp *G = Ic::GenelBilesen();
  TD_Genel *DM = Ic::VeriModulu();

  // 1. The question under the duplicates.
  const QString Soru = G->_(QStringLiteral("Yukarıdaki bilgiler aktif kayda benzer kaydedilmiş !")) + CMukerrerSatirSonu +
                       G->_(QStringLiteral("Devam etmek istiyor musunuz?"));

  // 2. The query: every AND column matches, or one of the OR columns that hold a value.
  // The card's values go in as parameters (P1, P2, ...); the table and column names are
  // the program's own texts.
  QVariantList Degerler;
  auto Terim = [&](const QString &ABaglac, const QString &AAlan) {
    Degerler << KarsilastirmaDegeri(DataSet, AAlan);
    return CMukerrerSatirSonu + ABaglac + QLatin1Char(' ') + KolonIfadesi(AAlan) + QStringLiteral("=:P") +
           QString::number(Degerler.size());
  };
  QString VeKosulu;
  for (const QString &Alan : VeAlanlari)
    VeKosulu += Terim(QStringLiteral("AND"), Alan);
  VeKosulu.remove(CMukerrerSatirSonu.size(), 3); // the first "AND"
  QString VeyaKosulu;
  for (const QString &Alan : VeyaAlanlari)
    if (!DataSet->FieldByName(Alan)->AsString().trimmed().isEmpty())
      VeyaKosulu += Terim(QStringLiteral("OR"), Alan);
  if (!VeyaKosulu.isEmpty()) {
    VeyaKosulu.remove(CMukerrerSatirSonu.size(), 2); // the first "OR"
    VeyaKosulu = QStringLiteral(" OR (") + VeyaKosulu + QLatin1Char(')');
  }

  TDkAdQuery *Q = DM->Genel_Q;
  Q->Close();
  Q->SQL()->Clear();
  Q->SQL()->Add(QStringLiteral("SELECT * FROM ") + Tablo);
  Q->SQL()->Add(QStringLiteral("WHERE ") + KodAlani + QStringLiteral(">0"));
  Q->SQL()->Add(QStringLiteral("AND ") + KodAlani + QStringLiteral("<>:KOD"));
  Q->SQL()->Add(QStringLiteral("AND (") + VeKosulu + VeyaKosulu + QLatin1Char(')'));
  Q->ParamByName(QStringLiteral("KOD"))->SetAsLargeInt(static_cast<qint64>(std::llround(Kod)));
  for (int I = 0; I < Degerler.size(); ++I)
    Q->ParamByName(QStringLiteral("P") + QString::number(I + 1))->SetAsString(Degerler.at(I).toString());

  // 3.
  Q->Open();
  const int Sayi = Q->RecordCount();
  bool Dur = false;
  if (Sayi == 1) {
    // 4. One duplicate: its details and the question.
    const QStringList Alanlar = VeAlanlari + VeyaAlanlari + ListeAlanlari;
    const QString Mesaj = MukerrerKayitBilgisi(Q, KodAlani, Alanlar, Basliklar) + CMukerrerSatirSonu + CMukerrerSatirSonu + Soru;
    Dur = G->MesajYESNO(Mesaj, MB_DEFBUTTON2, MB_ICONQUESTION) != IDYES;
  } else if (Sayi > 1) {
    // 5. Several: the list.
    Dur = MukerrerListesiGoster(G, Q, KodAlani, VeAlanlari + VeyaAlanlari + ListeAlanlari, Basliklar, Soru) !=
          mrYes;
  }
  // 6.
  Q->Close();
  return Dur;
}

} // namespace Genel
