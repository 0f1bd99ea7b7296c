// The data module's definition tables: the mandatory guest fields (kept in AYAR), the code
// lists OTEL_GENEL with the country list, the document counters SAYAC_TANIM, the group
// names GENEL_GRUP and GENEL_ALTGRUP of current accounts and cash movements, and the paid
// mark of a cheque's current-account movement.
#include "misafira/shell/D_GenelU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/data/DkTranslateSQL.h"
#include "dklib/core/dbadmin/DkDBUpdateU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/K_PrgAyarU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

TGrupFormuErisim *gGrupFormu = nullptr;
TGrupFormuErisim *gAltGrupFormu = nullptr;
TCariKartiErisim *gCariKarti = nullptr;
TCekSenetKartiErisim *gCekSenetKarti = nullptr;

namespace {

const QString CLineBreak = QStringLiteral("\r\n");

TField *Alan(TDataSet *ADataSet, const char *AName) { return ADataSet->FieldByName(QString::fromLatin1(AName)); }

// A text as an SQL string literal.
QString Literal(const QString &AValue) { return QLatin1Char('\'') + SQLLiteralText(AValue) + QLatin1Char('\''); }

// The table whose group columns the groups of a kind serve; nullptr for any other kind
// (its groups change no other table).
struct TGrupTablosu {
  const char *Tablo, *GrupKolonu, *AltGrupKolonu;
};
const TGrupTablosu *GrupTablosu(const QString &AKind) {
  static const TGrupTablosu Cari{"CARI", "GRUBU", "ALTGRUBU"};
  static const TGrupTablosu Kasa{"KASAHR", "GRUBU", "ALT_GRUBU"};
  const QString K = AKind.trimmed();
  if (K.compare(QLatin1String("CARI"), Qt::CaseInsensitive) == 0)
    return &Cari;
  if (K.compare(QLatin1String("KASAHR"), Qt::CaseInsensitive) == 0)
    return &Kasa;
  return nullptr;
}

// A name column's value before the edit and now, when the edit changed it.
bool AdDegisti(TDataSet *ADataSet, const char *AField, QString &AEski, QString &AYeni) {
  if (ADataSet->State() != dsEdit)
    return false;
  TField *F = Alan(ADataSet, AField);
  AEski = VarToStr(F->OldValue());
  AYeni = F->AsString();
  return AEski != AYeni;
}

// The queue of the group statements; a rule that has to queue one cannot do without it.
TSqlKontrolExecute *Kuyruk() {
  if (!gSqlKontrolExecute)
    throw Exception(QStringLiteral("Grup değişikliği kaydedilemedi: kontrol kuyruğu oluşturulmamış."));
  return gSqlKontrolExecute;
}

QWidget *Kontrol(TGrupFormuErisim *AForm) { return AForm && AForm->AdEdit ? AForm->AdEdit->Widget() : nullptr; }

// The lines of one of the main form's fixed lists, or the built-in lines without it.
QStringList AnaFormListesi(const char *AName, QStringList (*AVarsayilan)()) {
  if (AnaF && AnaF->StrHolder1)
    if (TJvMultiStringHolderCollectionItem *Item = AnaF->StrHolder1->ItemByName(QString::fromLatin1(AName)))
      return Item->Strings()->ToStringList();
  return AVarsayilan();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Fields and rules

void TD_Genel::TanimKurallariniKur() {
  // 1. The mandatory-field table: its columns and the calculated mark.
  for (int I = 0; I < MZorunluAlan->FieldDefs().Count(); ++I)
    MZorunluAlan->FieldDefs().Items(I).CreateFieldObject().release()->SetDataSet(MZorunluAlan);
  auto *DrmStr = new TStringField(ftString, nullptr);
  DrmStr->SetFieldName(QStringLiteral("ZORUNLU_DRM_STR"));
  DrmStr->FieldKind = fkCalculated;
  DrmStr->Size = 10;
  DrmStr->SetDataSet(MZorunluAlan);
  MZorunluAlan->OnNewRecord = [this](TDataSet *D) { MZorunluAlanNewRecord(D); };
  MZorunluAlan->OnCalcFields = [this](TDataSet *D) { MZorunluAlanCalcFields(D); };

  // 2. The counters: the columns of SAYAC_TANIM and the module's name.
  auto Sayac = [this](TField *F, const char *AName, int ASize = 0) {
    F->SetFieldName(QString::fromLatin1(AName));
    if (ASize)
      F->Size = ASize;
    F->SetDataSet(SayacTanim_Ds);
    return F;
  };
  Sayac(new TLargeintField(nullptr), "BLKODU");
  Sayac(new TWideStringField(nullptr), "MODUL", 30);
  Sayac(new TWideStringField(nullptr), "BASEK", 10);
  Sayac(new TWideStringField(nullptr), "SONEK", 10);
  Sayac(new TSmallintField(nullptr), "BSMKSAYI");
  Sayac(new TFloatField(nullptr), "OTONO");
  Sayac(new TSmallintField(nullptr), "OTOVER");
  Sayac(new TWideStringField(nullptr), "MODUL_STR", 30)->FieldKind = fkCalculated;
  SayacTanim_Ds->OnCalcFields = [this](TDataSet *D) { SayacTanim_DsCalcFields(D); };
  SayacTanim_Ds->BeforePost = [this](TDataSet *D) { SayacTanim_DsBeforePost(D); };
  SayacTanim_Ds->AfterPost = [this](TDataSet *D) { SayacTanim_DsAfterPost(D); };
  SayacTanim_Ds->AfterDelete = [this](TDataSet *D) { SayacTanim_DsAfterDelete(D); };
  SayacTanim_Ds->AfterCancel = [this](TDataSet *D) { SayacTanim_DsAfterCancel(D); };
  SayacTanim_Ds->AfterScroll = [this](TDataSet *D) { SayacTanim_DsAfterScroll(D); };

  // 3. The code lists.
  OtelGenel_Ds->BeforePost = [this](TDataSet *D) { OtelGenel_DsBeforePost(D); };
  OtelGenel_Ds->AfterPost = [this](TDataSet *D) { OtelGenel_DsAfterPost(D); };
  OtelGenel_Ds->AfterDelete = [this](TDataSet *D) { OtelGenel_DsAfterDelete(D); };
  OtelGenel_Ds->AfterCancel = [this](TDataSet *D) { OtelGenel_DsAfterCancel(D); };

  // 4. The groups and sub-groups.
  GenelGrup_Ds->BeforeInsert = [this](TDataSet *D) { GenelGrup_DsBeforeInsert(D); };
  GenelGrup_Ds->AfterInsert = [this](TDataSet *D) { GenelGrup_DsAfterInsert(D); };
  GenelGrup_Ds->BeforeEdit = [this](TDataSet *D) { GenelGrup_DsBeforeEdit(D); };
  GenelGrup_Ds->BeforePost = [this](TDataSet *D) { GenelGrup_DsBeforePost(D); };
  GenelGrup_Ds->BeforeDelete = [this](TDataSet *D) { GenelGrup_DsBeforeDelete(D); };
  GenelGrup_Ds->AfterPost = [this](TDataSet *D) { GenelGrup_DsAfterPost(D); };
  GenelGrup_Ds->AfterDelete = [this](TDataSet *D) { GenelGrup_DsAfterDelete(D); };
  GenelGrup_Ds->AfterCancel = [this](TDataSet *D) { GenelGrup_DsAfterCancel(D); };
  GenelGrupAlt_Ds->BeforeInsert = [this](TDataSet *D) { GenelGrupAlt_DsBeforeInsert(D); };
  GenelGrupAlt_Ds->AfterInsert = [this](TDataSet *D) { GenelGrupAlt_DsAfterInsert(D); };
  GenelGrupAlt_Ds->BeforeEdit = [this](TDataSet *D) { GenelGrupAlt_DsBeforeEdit(D); };
  GenelGrupAlt_Ds->BeforePost = [this](TDataSet *D) { GenelGrupAlt_DsBeforePost(D); };
  GenelGrupAlt_Ds->BeforeDelete = [this](TDataSet *D) { GenelGrupAlt_DsBeforeDelete(D); };
  GenelGrupAlt_Ds->AfterPost = [this](TDataSet *D) { GenelGrupAlt_DsAfterPost(D); };
  GenelGrupAlt_Ds->AfterDelete = [this](TDataSet *D) { GenelGrupAlt_DsAfterDelete(D); };
  GenelGrupAlt_Ds->AfterCancel = [this](TDataSet *D) { GenelGrupAlt_DsAfterCancel(D); };
}

// ---------------------------------------------------------------------------------------
// Mandatory guest fields

void TD_Genel::ZorunluAlanAyarla() {
  const QStringList Katalog = AnaFormListesi("MisafirZorunluAlan", &MisafirZorunluAlanSatirlari);
  if (!Ayar_Ds->Active() && Ana_DB->Connected())
    Ayar_Ds->Open();
  const QString Secim =
      Ayar_Ds->Active() ? Ayar_Ds->FieldByName(QStringLiteral("MISAFIR_ZORUNLUALAN"))->AsString() : QString();
  const QString Ayrac = QStringLiteral("=");

  // 1. An empty table, its controls quiet while it fills.
  MZorunluAlan->DisableControls();
  try {
    MZorunluAlan->Close();
    MZorunluAlan->Open();
    MZorunluAlan->EmptyDataSet();
    // 2. One row per guest column, marked when the stored choice names it.
    for (const QString &Satir : Katalog) {
      if (Satir.trimmed().isEmpty())
        continue;
      const QString Ad = TDkGenelCmp::GetValueItems(Satir, 1, Ayrac);
      MZorunluAlan->Append();
      Alan(MZorunluAlan, "FIELD_ADI")->SetAsString(Ad);
      Alan(MZorunluAlan, "FIELD_ACIKLAMA")->SetAsString(TDkGenelCmp::GetValueItems(Satir, 2, Ayrac));
      Alan(MZorunluAlan, "FIELD_TIPI")->SetAsString(TDkGenelCmp::GetValueItems(Satir, 3, Ayrac));
      Alan(MZorunluAlan, "ZORUNLU_DRM")->SetAsInteger(Secim.contains(QLatin1Char(',') + Ad + QLatin1Char(',')) ? 1 : 0);
      MZorunluAlan->Post();
    }
  } catch (...) {
    if (MZorunluAlan->Active())
      MZorunluAlan->First();
    MZorunluAlan->EnableControls();
    throw;
  }
  MZorunluAlan->First();
  MZorunluAlan->EnableControls();
}

void TD_Genel::ZorunluAlanKaydet() {
  // A table that was never filled holds no choice to save (saving it would clear the
  // stored one).
  if (!MZorunluAlan->Active())
    return;
  // 3. (at the end, also after an error) Back on the first row, controls on again.
  auto Bitir = [this] {
    EklenenAlanSay = 0;
    if (MZorunluAlan->Active())
      MZorunluAlan->First();
    MZorunluAlan->EnableControls();
  };
  EklenenAlanSay = 0;
  MZorunluAlan->DisableControls();
  try {
    // 1. The marked columns in table order: ",ADRES,TEL1,"; nothing marked gives ",".
    QString Metin = QStringLiteral(",");
    for (MZorunluAlan->First(); !MZorunluAlan->Eof(); MZorunluAlan->Next())
      if (Alan(MZorunluAlan, "ZORUNLU_DRM")->AsInteger() == 1) {
        Metin += Alan(MZorunluAlan, "FIELD_ADI")->AsString() + QLatin1Char(',');
        ++EklenenAlanSay;
      }
    // 2. Saved through the rules of AYAR; only a walk that reached the end is saved, so a
    //    failure never stores part of the choice.
    if (!Ayar_Ds->Active())
      Ayar_Ds->Open();
    Ayar_Ds->Edit();
    Ayar_Ds->FieldByName(QStringLiteral("MISAFIR_ZORUNLUALAN"))->SetAsString(Metin);
    Ayar_Ds->Post();
  } catch (...) {
    Bitir();
    throw;
  }
  EklenenAlanToplam = EklenenAlanSay;
  Bitir();
  if (K_PrgAyarF && K_PrgAyarF->btnKaydet)
    K_PrgAyarF->btnKaydet->SetEnabled(false);
}

void TD_Genel::MZorunluAlanNewRecord(TDataSet *DataSet) { Alan(DataSet, "ZORUNLU_DRM")->SetAsInteger(0); }

void TD_Genel::MZorunluAlanCalcFields(TDataSet *DataSet) {
  Alan(DataSet, "ZORUNLU_DRM_STR")
      ->SetAsString(Alan(DataSet, "ZORUNLU_DRM")->AsInteger() == 1 ? QStringLiteral("Zorunlu") : QString());
}

// ---------------------------------------------------------------------------------------
// Code lists

void TD_Genel::UlkeleriEkle() {
  const QStringList Ulkeler = AnaFormListesi("Ulkeler", &UlkeSatirlari);
  // 1. The code lists as they stand.
  OtelGenel_Ds->Close();
  OtelGenel_Ds->SQL()->SetText(QStringLiteral("SELECT * FROM OTEL_GENEL"));
  OtelGenel_Ds->Open();
  // 2. One row per country: the code up to the first blank, the name after it; the rows
  // are saved together.
  OtelGenel_Ds->DisableControls();
  FUlkelerEkleniyor = true;
  try {
    for (const QString &Satir : Ulkeler) {
      const QString S = Satir.trimmed();
      if (S.isEmpty())
        continue;
      const qsizetype Bosluk = S.indexOf(QLatin1Char(' '));
      OtelGenel_Ds->Append();
      Alan(OtelGenel_Ds, "TANIM")->SetAsString(Bosluk < 0 ? QString() : S.mid(Bosluk + 1).trimmed());
      Alan(OtelGenel_Ds, "KOD")->SetAsString(Bosluk < 0 ? S : S.left(Bosluk));
      Alan(OtelGenel_Ds, "TIP")->SetAsString(QStringLiteral("UYRUK"));
      OtelGenel_Ds->Post();
    }
    FUlkelerEkleniyor = false;
    Genel()->TrsCommitA(Ana_DB, {OtelGenel_Ds}, {});
  } catch (...) {
    FUlkelerEkleniyor = false;
    if (OtelGenel_Ds->State() != dsBrowse)
      OtelGenel_Ds->Cancel();
    OtelGenel_Ds->CancelUpdates();
    OtelGenel_Ds->EnableControls();
    OtelGenel_Ds->Close();
    throw;
  }
  OtelGenel_Ds->EnableControls();
  // 3. Closed again.
  OtelGenel_Ds->Close();
}

void TD_Genel::OtelGenel_DsBeforePost(TDataSet *DataSet) {
  Genel()->NewKoduField(Ana_DB, Alan(DataSet, "BLKODU"), QStringLiteral("OTELGENEL_GEN"));
}

void TD_Genel::OtelGenel_DsAfterPost(TDataSet *DataSet) {
  if (!FUlkelerEkleniyor)
    Genel()->TrsCommitA(Ana_DB, {DataSet}, {});
}

void TD_Genel::OtelGenel_DsAfterDelete(TDataSet *DataSet) { Genel()->TrsCommitA(Ana_DB, {DataSet}, {}); }

void TD_Genel::OtelGenel_DsAfterCancel(TDataSet *DataSet) { Genel()->TrsRollbackA({DataSet}); }

// ---------------------------------------------------------------------------------------
// Counters

void TD_Genel::SayacTanim_DsBeforePost(TDataSet *DataSet) {
  TDkZenvaraGenelCmp *G = Genel();
  TField *Key = Alan(DataSet, "BLKODU");
  G->NewKoduField(Ana_DB, Key, QStringLiteral("SAYAC_TANIM_GEN"));
  // One counter per module while the settings form, its editor, is open.
  if (TK_PrgAyarF *F = K_PrgAyarF) {
    TField *Modul = Alan(DataSet, "MODUL");
    if (Modul->IsNull())
      return;
    Genel_Q->Close();
    Genel_Q->SQL()->SetText(QStringLiteral("SELECT BLKODU FROM SAYAC_TANIM WHERE MODUL=:MODUL AND BLKODU<>:BLKODU"));
    Genel_Q->ParamByName(QStringLiteral("MODUL"))->SetAsString(Modul->AsString());
    Genel_Q->ParamByName(QStringLiteral("BLKODU"))->SetAsLargeInt(Key->AsLargeInt());
    Genel_Q->Open();
    const bool Var = !Genel_Q->IsEmpty();
    Genel_Q->Close();
    G->MesajBilgiExit(Var,
                      G->_(QStringLiteral("Modüle ait kayıtlı sayaç mevcuttur")) + CLineBreak +
                          G->_(QStringLiteral("Lütfen bilgilerinizi kontrol ettikten sonra tekrar deneyin")),
                      static_cast<std::uint16_t>(GenelMesajTipi), F->DBEditOTONO);
  }
}

void TD_Genel::SayacTanim_DsAfterPost(TDataSet *DataSet) { Genel()->TrsCommitA(Ana_DB, {DataSet}, {}); }

void TD_Genel::SayacTanim_DsAfterDelete(TDataSet *DataSet) { Genel()->TrsCommitA(Ana_DB, {DataSet}, {}); }

void TD_Genel::SayacTanim_DsAfterCancel(TDataSet *DataSet) { Genel()->TrsRollbackA({DataSet}); }

void TD_Genel::SayacTanim_DsAfterScroll(TDataSet *DataSet) {
  if (K_PrgAyarF && K_PrgAyarF->DBComboBoxMODUL)
    K_PrgAyarF->DBComboBoxMODUL->SetText(Alan(DataSet, "MODUL_STR")->AsString());
}

void TD_Genel::SayacTanim_DsCalcFields(TDataSet *DataSet) {
  const QString Modul = Alan(DataSet, "MODUL")->AsString();
  QString Ad;
  if (Modul == QLatin1String("CR"))
    Ad = QStringLiteral("Cari Kodu");
  else if (Modul == QLatin1String("FT"))
    Ad = QStringLiteral("Fatura No");
  Alan(DataSet, "MODUL_STR")->SetAsString(Ad);
}

// ---------------------------------------------------------------------------------------
// Groups

void TD_Genel::GrupKaydiniTamamla(TDataSet *DataSet, bool Silindi) {
  try {
    if (gSqlKontrolExecute)
      gSqlKontrolExecute->Execute(Ana_DB, DataSet, false);
  } catch (...) {
    // Nothing of the save stays: what ran of the statements is undone, a changed row goes
    // back into edit with its change pending, a deleted row comes back.
    try {
      Genel()->TrsRollBack(Ana_DB);
    } catch (...) {
    }
    try {
      if (Silindi)
        DataSet->CancelUpdates();
      else if (DataSet->State() == dsBrowse && !DataSet->IsEmpty())
        DataSet->Edit();
    } catch (...) {
    }
    throw;
  }
  Genel()->TrsCommitA(Ana_DB, {DataSet}, {});
}

void TD_Genel::GrupSayisiGoster(TGrupFormuErisim *Form, TDkAdQuery *DataSet, const char *Tablo, const char *Kod) {
  if (!Form || !Form->StatusBar || Form->StatusBar->PanelCount() < 2)
    return;
  QString Metin;
  if (AnaF && AnaF->PerfKayitSayisi())
    Metin = QString::number(Genel()->KayitSayisiAl1(DataSet, QString::fromLatin1(Tablo), QString::fromLatin1(Kod)));
  Form->StatusBar->Panels(1)->SetText(Metin);
}

void TD_Genel::GenelGrup_DsBeforeInsert(TDataSet *) {
  if (!gGrupFormu)
    return;
  if (!Genel()->DataSetYetkiKontrol(DkGenel::dytEkle, QStringLiteral("CARIGRUPEKLE"), Kontrol(gGrupFormu)))
    Abort();
  TDkGenelCmp::SetFocus(gGrupFormu->AdEdit);
}

void TD_Genel::GenelGrup_DsAfterInsert(TDataSet *DataSet) {
  Alan(DataSet, "ENTEGRASYON")->SetAsString(GrupEntegrasyon);
}

void TD_Genel::GenelGrup_DsBeforeEdit(TDataSet *) {
  if (gGrupFormu &&
      !Genel()->DataSetYetkiKontrol(DkGenel::dytDuzenle, QStringLiteral("CARIGRUPDUZENLE"), Kontrol(gGrupFormu)))
    Abort();
}

void TD_Genel::GenelGrup_DsBeforePost(TDataSet *DataSet) {
  TDkZenvaraGenelCmp *G = Genel();
  // 1. A name is needed.
  if (gGrupFormu)
    G->MesajBilgiExit(Alan(DataSet, "GRUP_ADI")->AsString().trimmed().isEmpty(),
                      G->_(QStringLiteral("Grup Adını Giriniz !")), static_cast<std::uint16_t>(GenelMesajTipi),
                      Kontrol(gGrupFormu));
  // 2. A new group gets its key; a renamed one takes its sub-groups and the rows of its
  //    kind along (a group that had no name has nothing named after it).
  TField *Key = Alan(DataSet, "BLGRKODU");
  QString Eski, Yeni;
  if (!Key->IsNull() && AdDegisti(DataSet, "GRUP_ADI", Eski, Yeni)) {
    if (Eski.trimmed().isEmpty())
      return;
    const QString Kind = Alan(DataSet, "ENTEGRASYON")->AsString();
    TSqlKontrolExecute *Q = Kuyruk();
    Q->Add(DataSet, QStringLiteral("UPDATE GENEL_ALTGRUP SET GRUP_ADI=%1 WHERE GRUP_ADI=%2 AND ENTEGRASYON=%3")
                        .arg(Literal(Yeni), Literal(Eski), Literal(Kind)));
    if (const TGrupTablosu *T = GrupTablosu(Kind))
      Q->Add(DataSet, QStringLiteral("UPDATE %1 SET %2=%3 WHERE %2=%4")
                          .arg(QLatin1String(T->Tablo), QLatin1String(T->GrupKolonu), Literal(Yeni), Literal(Eski)));
  } else
    G->NewKoduField(Ana_DB, Key, QStringLiteral("GENELGRUP_GEN"));
}

void TD_Genel::GenelGrup_DsBeforeDelete(TDataSet *DataSet) {
  TDkZenvaraGenelCmp *G = Genel();
  // 1. The right to delete.
  if (gGrupFormu && !G->DataSetYetkiKontrol(DkGenel::dytSil, QStringLiteral("CARIGRUPSILME"), Kontrol(gGrupFormu)))
    Abort();
  // 2. A group with sub-groups goes only with them.
  const QString Ad = Alan(DataSet, "GRUP_ADI")->AsString();
  const QString Kind = Alan(DataSet, "ENTEGRASYON")->AsString();
  Genel_Q->Close();
  Genel_Q->SQL()->SetText(
      QStringLiteral("SELECT COUNT(*) FROM GENEL_ALTGRUP WHERE GRUP_ADI=:GRUP_ADI AND ENTEGRASYON=:ENTEGRASYON"));
  Genel_Q->ParamByName(QStringLiteral("GRUP_ADI"))->SetAsString(Ad);
  Genel_Q->ParamByName(QStringLiteral("ENTEGRASYON"))->SetAsString(Kind);
  Genel_Q->Open();
  const int AltGrup = Genel_Q->Fields()[0]->AsInteger();
  Genel_Q->Close();
  if (AltGrup > 0 && G->MesajYESNO(G->_(QStringLiteral("Bu grubu ait alt gruplar var!..")) + CLineBreak +
                                       G->_(QStringLiteral("Bu grubu silerseniz tüm alt gruplar silinecektir.")) +
                                       CLineBreak + G->_(QStringLiteral("Devam etmek istiyor musunuz?")),
                                   MB_DEFBUTTON2, MB_ICONQUESTION) != mrYes)
    Abort();
  // 3. The usual question.
  if (G->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
    Abort();
  // 4. The sub-groups go with the group.
  Kuyruk()->Add(
      DataSet,
      QStringLiteral("DELETE FROM GENEL_ALTGRUP WHERE GRUP_ADI=%1 AND ENTEGRASYON=%2").arg(Literal(Ad), Literal(Kind)));
}

void TD_Genel::GenelGrup_DsAfterPost(TDataSet *DataSet) {
  GrupKaydiniTamamla(DataSet, false);
  GruplarDegisti = true;
  GrupSayisiGoster(gGrupFormu, GenelGrup_Ds, "GENEL_GRUP", "BLGRKODU");
}

void TD_Genel::GenelGrup_DsAfterDelete(TDataSet *DataSet) {
  GrupKaydiniTamamla(DataSet, true);
  GruplarDegisti = true;
  GrupSayisiGoster(gGrupFormu, GenelGrup_Ds, "GENEL_GRUP", "BLGRKODU");
}

void TD_Genel::GenelGrup_DsAfterCancel(TDataSet *DataSet) {
  Genel()->TrsRollbackA({DataSet});
  if (gSqlKontrolExecute)
    gSqlKontrolExecute->Delete(DataSet, -1);
}

void TD_Genel::GenelGrupAlt_DsBeforeInsert(TDataSet *) {
  if (!gAltGrupFormu)
    return;
  if (!Genel()->DataSetYetkiKontrol(DkGenel::dytEkle, QStringLiteral("ALTGRUPEKLE"), Kontrol(gAltGrupFormu)))
    Abort();
  TDkGenelCmp::SetFocus(gAltGrupFormu->AdEdit);
}

void TD_Genel::GenelGrupAlt_DsAfterInsert(TDataSet *DataSet) {
  Alan(DataSet, "ENTEGRASYON")->SetAsString(GrupEntegrasyon);
  Alan(DataSet, "GRUP_ADI")->SetAsString(SeciliGrupAdi);
}

void TD_Genel::GenelGrupAlt_DsBeforeEdit(TDataSet *) {
  if (gAltGrupFormu &&
      !Genel()->DataSetYetkiKontrol(DkGenel::dytDuzenle, QStringLiteral("ALTGRUPDUZENLE"), Kontrol(gAltGrupFormu)))
    Abort();
}

void TD_Genel::GenelGrupAlt_DsBeforePost(TDataSet *DataSet) {
  TDkZenvaraGenelCmp *G = Genel();
  // 1. A name is needed.
  if (gAltGrupFormu)
    G->MesajBilgiExit(Alan(DataSet, "ALT_GRUP_ADI")->AsString().trimmed().isEmpty(),
                      G->_(QStringLiteral("Alt Grup Adını Giriniz !")), static_cast<std::uint16_t>(GenelMesajTipi),
                      Kontrol(gAltGrupFormu));
  // 2. A new sub-group gets its key; a renamed one takes the rows of its kind and group
  //    along (the same sub-group name under another group is another sub-group).
  TField *Key = Alan(DataSet, "BLKODU");
  QString Eski, Yeni;
  if (!Key->IsNull() && AdDegisti(DataSet, "ALT_GRUP_ADI", Eski, Yeni)) {
    if (Eski.trimmed().isEmpty())
      return;
    if (const TGrupTablosu *T = GrupTablosu(Alan(DataSet, "ENTEGRASYON")->AsString()))
      Kuyruk()->Add(DataSet,
                    QStringLiteral("UPDATE %1 SET %2=%3 WHERE %2=%4 AND %5=%6")
                        .arg(QLatin1String(T->Tablo), QLatin1String(T->AltGrupKolonu), Literal(Yeni), Literal(Eski),
                             QLatin1String(T->GrupKolonu), Literal(VarToStr(Alan(DataSet, "GRUP_ADI")->OldValue()))));
  } else
    G->NewKoduField(Ana_DB, Key, QStringLiteral("GENEL_ALTGRUP_GEN"));
}

void TD_Genel::GenelGrupAlt_DsBeforeDelete(TDataSet *) {
  TDkZenvaraGenelCmp *G = Genel();
  if (gAltGrupFormu && !G->DataSetYetkiKontrol(DkGenel::dytSil, QStringLiteral("ALTGRUPSILME"), Kontrol(gAltGrupFormu)))
    Abort();
  if (G->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
    Abort();
}

void TD_Genel::GenelGrupAlt_DsAfterPost(TDataSet *DataSet) {
  GrupKaydiniTamamla(DataSet, false);
  GrupSayisiGoster(gAltGrupFormu, GenelGrupAlt_Ds, "GENEL_ALTGRUP", "BLKODU");
  if (gCariKarti && gCariKarti->AltGrupYenile)
    gCariKarti->AltGrupYenile();
}

void TD_Genel::GenelGrupAlt_DsAfterDelete(TDataSet *DataSet) {
  GrupKaydiniTamamla(DataSet, true);
  GrupSayisiGoster(gAltGrupFormu, GenelGrupAlt_Ds, "GENEL_ALTGRUP", "BLKODU");
}

void TD_Genel::GenelGrupAlt_DsAfterCancel(TDataSet *DataSet) {
  Genel()->TrsRollbackA({DataSet});
  if (gSqlKontrolExecute)
    gSqlKontrolExecute->Delete(DataSet, -1);
}

// ---------------------------------------------------------------------------------------
// Cheques and notes

void TD_Genel::MusteriEvrakCHDurumDegistir(const QString &Value, TDataSet *DataSet) {
  // 1. Without lines of its own: those of the open cheque and note card.
  if (!DataSet)
    DataSet = gCekSenetKarti ? gCekSenetKarti->CSDt_Ds : nullptr;
  // 2. Nothing to mark.
  if (!DataSet || !DataSet->Active() || DataSet->IsEmpty() || Value.isEmpty())
    return;
  // 3. The movement's key after the two letters of BAG_NO.
  bool Sayi = false;
  const qint64 Key = Alan(DataSet, "BAG_NO")->AsString().mid(2).trimmed().toLongLong(&Sayi);
  if (!Sayi || Key <= 0)
    return;
  // 4. The movement's paid mark: within a posting on its transaction, committed with it.
  if (MuhasebeIslemiVar()) {
    Ana_DB->ExecSQL(QStringLiteral("UPDATE CARIHR SET CEK_ODENDI=? WHERE BLKODU=?"), {Value, Key});
    return;
  }
  Genel()->SQLCalistir1(
      Ana_DB,
      QStringLiteral("UPDATE CARIHR SET CEK_ODENDI=%1 WHERE BLKODU=%2").arg(Literal(Value), QString::number(Key)),
      Variant(), true, true);
}
