// TAnaF: the main form's two grid menus, which the lists, search dialogs and cards named
// below borrow for their grids, and their commands.
#include "misafira/shell/AnaFormU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/controls/grid/DkRxDBGridPopupU.h"
#include "dklib/controls/grid/K_DkRxDBGridGenelU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// The forms whose grids take PopupGrid, and the grids among them that take PopupGrid2.
const QSet<QString> &PopupGridFormlari() {
  static const QSet<QString> S{
      QStringLiteral("TA_AcentaAraF"),      QStringLiteral("TA_CariAraF"),        QStringLiteral("TA_PersonelAramaF"),
      QStringLiteral("TA_RezAraF"),         QStringLiteral("TF_BankaBakiyeF"),    QStringLiteral("TF_BankaHrkRaporuF"),
      QStringLiteral("TF_BankaProvizyonF"), QStringLiteral("TF_CariBakiyeF"),     QStringLiteral("TF_CariF"),
      QStringLiteral("TF_CariHrF"),         QStringLiteral("TF_CekSenetRaporuF"), QStringLiteral("TF_DeleteLogF"),
      QStringLiteral("TF_FaturaRapF"),      QStringLiteral("TF_ForecastRaporuF"), QStringLiteral("TF_GunlukDolulukF"),
      QStringLiteral("TF_KalanlarF"),       QStringLiteral("TF_KasaHrF"),         QStringLiteral("TF_KasaHrRapF"),
      QStringLiteral("TF_KayipF"),          QStringLiteral("TF_MaliF"),           QStringLiteral("TF_MusteriF"),
      QStringLiteral("TF_PersonelF"),       QStringLiteral("TF_RezervasyonF"),    QStringLiteral("TF_SikayetF"),
      QStringLiteral("TF_TopluSMSF"),       QStringLiteral("TK_CekSenetF"),       QStringLiteral("TK_RezervasyonF"),
      QStringLiteral("TK_RezKF")};
  return S;
}

// The guest search's grid and the cheque report's list grid (whose operations mode selects
// rows, which PopupGrid2's "Tümünü Seç" serves).
const QHash<QString, QString> &PopupGrid2Izgaralari() {
  static const QHash<QString, QString> H{{QStringLiteral("TA_MusteriAraF"), QStringLiteral("DKRXDBGrid1")},
                                         {QStringLiteral("TF_CekSenetRaporuF"), QStringLiteral("DKRXDBGrid1")}};
  return H;
}

TDKRXDBGrid *MenuIzgarasi(TPopupMenu *AMenu) {
  return AMenu ? dynamic_cast<TDKRXDBGrid *>(AMenu->PopupComponent()) : nullptr;
}

QString GeciciDosyaAdi() { return ProgramFolder() + QStringLiteral("TEMP/Temp"); }

void YerlesimYukle(TDKRXDBGrid *G, const QString &ADosya) {
  G->Load(ADosya);
  if (G->OnCustomize)
    G->OnCustomize(G);
}

} // namespace

void TAnaF::GridMenuleriniOlustur() {
  PopupGrid = new TPopupMenu(this);
  PopupGrid->SetName(QStringLiteral("PopupGrid"));
  PopupGrid->OnPopup = [this](TObject *S) { PopupGridPopup(S); };
  TMenuItem *K = PopupGrid->Items();
  abloYerleiminiKaydet2 = AddItem(K, QStringLiteral("abloYerleiminiKaydet2"), QStringLiteral("Tablo Yerleşimini Kaydet"),
                                  &TAnaF::abloYerleiminiKaydet2Click);
  KaytlTabloYerleiminiYkle2 = AddItem(K, QStringLiteral("KaytlTabloYerleiminiYkle2"),
                                      QStringLiteral("Kayıtlı Tablo Yerleşimini Yükle"), &TAnaF::KaytlTabloYerleiminiYkle2Click);
  AddItem(K, QStringLiteral("N_Grid1"), QStringLiteral("-"));
  OrjinalTabloYerleiminiYkle1 = AddItem(K, QStringLiteral("OrjinalTabloYerleiminiYkle1"),
                                        QStringLiteral("Orjinal Tablo Yerleşimini Yükle"),
                                        &TAnaF::OrjinalTabloYerleiminiYkle1Click);
  AddItem(K, QStringLiteral("N_Grid2"), QStringLiteral("-"));
  ExceleAktar1 = AddItem(K, QStringLiteral("ExceleAktar1"), QStringLiteral("Excel' e Aktar"), &TAnaF::ExceleAktar1Click);
  // The workbook with the grid's captions, formatted values and colours, as the card grids'
  // menu writes it.
  TMenuItem *Formatli =
      AddItem(K, QStringLiteral("ExceleFormatliAktar1"), QStringLiteral("Excel'e Formatlı Aktar"), nullptr);
  Formatli->OnClick = [this](TObject *) {
    TK_DkRxDBGridGenelF *Menu = DkRxDBGridGenelF();
    if (TDKRXDBGrid *G = MenuIzgarasi(PopupGrid); G && Menu)
      Menu->ExcelFormatliAktar(G, false);
  };
  HTMLyeAktar1 = AddItem(K, QStringLiteral("HTMLyeAktar1"), QStringLiteral("HTML' ye Aktar"), &TAnaF::HTMLyeAktar1Click);
  XMLDosyasnaAktar1 = AddItem(K, QStringLiteral("XMLDosyasnaAktar1"), QStringLiteral("XML Dosyasına Aktar"),
                              &TAnaF::XMLDosyasnaAktar1Click);
  AddItem(K, QStringLiteral("N_Grid3"), QStringLiteral("-"));
  zelletir2 = AddItem(K, QStringLiteral("zelletir2"), QStringLiteral("Özelleştir"), &TAnaF::zelletir2Click);
  amEkram1 = AddItem(K, QStringLiteral("amEkram1"), QStringLiteral("Tam Ekran"), &TAnaF::amEkram1Click);
  AlanAktar1 = AddItem(K, QStringLiteral("AlanAktar1"), QStringLiteral("*** Alan Aktar ***"), &TAnaF::AlanAktar1Click);

  PopupGrid2 = new TPopupMenu(this);
  PopupGrid2->SetName(QStringLiteral("PopupGrid2"));
  PopupGrid2->OnPopup = [this](TObject *S) { PopupGrid2Popup(S); };
  MenuItem1 = AddItem(PopupGrid2->Items(), QStringLiteral("MenuItem1"), QStringLiteral("Excel' e Aktar"),
                      &TAnaF::MenuItem1Click);
  MenuItem2 = AddItem(PopupGrid2->Items(), QStringLiteral("MenuItem2"), QStringLiteral("HTML' ye Aktar"),
                      &TAnaF::MenuItem2Click);
  TumunuSec1 = AddItem(PopupGrid2->Items(), QStringLiteral("TumunuSec1"), QStringLiteral("Tümünü Seç    (Ctrl+A)"),
                       &TAnaF::TumunuSec1Click);
}

void TAnaF::GridMenuleriniBagla(TForm *AForm) {
  if (!AForm || !PopupGrid)
    return;
  const QString Sinif = AForm->ClassName();
  const QString Ikinci = PopupGrid2Izgaralari().value(Sinif);
  if (Ikinci.isEmpty() && !PopupGridFormlari().contains(Sinif))
    return;
  for (TDKRXDBGrid *G : AForm->findChildren<TDKRXDBGrid *>())
    G->SetPopupMenu(G->Name() == Ikinci ? PopupGrid2 : PopupGrid);
}

// ---------------------------------------------------------------------------------------
// PopupGrid

void TAnaF::PopupGridPopup(TObject *) {
  // The field export is the developer's: offered only where his marker file is.
  AlanAktar1->SetVisible(QFileInfo::exists(TDkGenelCmp::DeveloperLangMarkerFile()));
}

void TAnaF::abloYerleiminiKaydet2Click(TObject *) {
  if (TDKRXDBGrid *G = MenuIzgarasi(PopupGrid))
    G->Save(G->GridSaveMD5() ? G->GetIniFileNameMD5() : G->GetIniFileNameUser());
}

void TAnaF::KaytlTabloYerleiminiYkle2Click(TObject *) {
  if (TDKRXDBGrid *G = MenuIzgarasi(PopupGrid))
    YerlesimYukle(G, G->GetIniFileNameUser());
}

void TAnaF::OrjinalTabloYerleiminiYkle1Click(TObject *) {
  if (TDKRXDBGrid *G = MenuIzgarasi(PopupGrid))
    YerlesimYukle(G, G->GetIniFileNameOrj());
}

void TAnaF::ExceleAktar1Click(TObject *) {
  if (TDKRXDBGrid *G = MenuIzgarasi(PopupGrid))
    G->ExcelAktar(GeciciDosyaAdi(), 0, 1, QString());
}

void TAnaF::HTMLyeAktar1Click(TObject *) {
  if (TDKRXDBGrid *G = MenuIzgarasi(PopupGrid))
    G->HTMLAktar(GeciciDosyaAdi());
}

void TAnaF::XMLDosyasnaAktar1Click(TObject *) {
  if (TDKRXDBGrid *G = MenuIzgarasi(PopupGrid))
    G->ExportToXML(GeciciDosyaAdi());
}

void TAnaF::zelletir2Click(TObject *) {
  if (TDKRXDBGrid *G = MenuIzgarasi(PopupGrid))
    G->Customize();
}

void TAnaF::amEkram1Click(TObject *) {
  if (TDKRXDBGrid *G = MenuIzgarasi(PopupGrid); G && gDkZenvaraGenel)
    gDkZenvaraGenel->GridTamEkran(G);
}

void TAnaF::AlanAktar1Click(TObject *) {
  TDKRXDBGrid *G = MenuIzgarasi(PopupGrid);
  TDataSet *D = G ? G->DataSet() : nullptr;
  if (!D)
    return;
  // 1.-2. The group, and the rest of the prefix in one answer or in three more.
  QString Grup;
  if (!InputQuery(Caption(), QStringLiteral("Grup Adı"), Grup) || Grup.trimmed().isEmpty())
    return;
  QString Onek, DataSetGorunen;
  if (Grup.contains(QLatin1Char('|'))) {
    Onek = Grup;
    const QStringList Parcalar = Grup.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    DataSetGorunen = Parcalar.value(Parcalar.size() - 1);
  } else {
    QString GrupGorunen, DataSetAdi;
    if (!InputQuery(Caption(), QStringLiteral("Grup Adı Display"), GrupGorunen) ||
        !InputQuery(Caption(), QStringLiteral("DataSet Adı"), DataSetAdi) ||
        !InputQuery(Caption(), QStringLiteral("DataSet Adı Display"), DataSetGorunen))
      return;
    Onek = Grup + QLatin1Char('|') + GrupGorunen + QLatin1Char('|') + DataSetAdi + QLatin1Char('|') + DataSetGorunen +
           QLatin1Char('|');
  }
  // 3. One line a field, with the caption of the column that shows it.
  QString Metin;
  for (int I = 0; I < D->Fields().Count(); ++I) {
    TField *F = D->Fields()[I];
    TColumn *C = G->Columns().ColumnByFieldName(F->FieldName());
    Metin += Onek + F->FieldName() + QLatin1Char('|') + (C ? C->Title().Caption() : QString()) + QLatin1Char('|') +
             QStringLiteral("\r\n");
  }
  // 4. The file is named by the data set's display name, its slashes made dashes, in the
  // program folder; then it opens.
  QString Ad = DataSetGorunen;
  Ad.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
  if (Ad.trimmed().isEmpty() || Ad == QLatin1String("..") || Ad == QLatin1String("."))
    return;
  const QString Dosya = (gDkZenvaraGenel ? gDkZenvaraGenel->ProgramDizini() : ProgramFolder()) + Ad + QStringLiteral(".txt");
  WriteTextFile(Dosya, Metin, TEncoding::UTF8);
  TDkGenelCmp::WebTo(Dosya);
}

// ---------------------------------------------------------------------------------------
// PopupGrid2

void TAnaF::PopupGrid2Popup(TObject *) {
  TDKRXDBGrid *G = MenuIzgarasi(PopupGrid2);
  TumunuSec1->SetVisible(G && G->MultiSelect());
}

void TAnaF::MenuItem1Click(TObject *) {
  if (TDKRXDBGrid *G = MenuIzgarasi(PopupGrid2))
    G->ExcelAktar(GeciciDosyaAdi(), 0, 1, QString());
}

void TAnaF::MenuItem2Click(TObject *) {
  if (TDKRXDBGrid *G = MenuIzgarasi(PopupGrid2))
    G->HTMLAktar(GeciciDosyaAdi());
}

void TAnaF::TumunuSec1Click(TObject *) {
  if (TDKRXDBGrid *G = MenuIzgarasi(PopupGrid2); G && TumunuSec1->Visible())
    G->selectAll();
}
