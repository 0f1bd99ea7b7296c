/*
 * Fills the open Misafira databases with the rows of an older Konukar installation, table by
 * table, after emptying each target table. BaslaClick leads the run: it checks the folder, opens
 * the old files with the settings of the current connections, compares the two catalogues, then
 * hands each table to TabloAktar and, if rows came over, to GeneratorAyarla, so that new records
 * get keys above the copied ones. Each table is committed on its own, so an error stops the run
 * but leaves the tables finished before it in their new state. FCalisiyor is set for the length of
 * the run; it blocks a second start and keeps the window open while messages are processed between
 * rows.
 */
#include "misafira/shell/K_UpgradeU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/UtilsU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/YoneticiAraclariU.h"
#include "platform/db/ADQuery.h"
#include "platform/db/Fields.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QFile>
#include <QMap>
#include <QProgressBar>
#include <QSet>

TK_UpgradeF *K_UpgradeF = nullptr;

namespace {

// A name as a quoted identifier of the statement.
QString UpTanim(const QString &AAd) { return QLatin1Char('"') + QString(AAd).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

// AOwner frees the label, while AParent is the panel its coordinates are relative to. The label is
// returned so that the caller can keep it and change its caption during the run.
TLabel *UpEtiket(TComponent *AOwner, QWidget *AParent, const QString &ACaption, int ALeft, int ATop, int AWidth) {
  auto *L = new TLabel(AOwner);
  L->SetParent(AParent);
  L->SetCaption(ACaption);
  // With automatic sizing off the label keeps the given width, which matters for the source,
  // target and status labels: they start with an empty caption and get long paths or table names
  // later.
  L->SetAutoSize(false);
  L->SetBounds(ALeft, ATop, AWidth, 20);
  return L;
}

// The user tables and views of a database: name and whether it is a view.
QMap<QString, bool> UpIliskiler(TADConnection *AConnection) {
  QMap<QString, bool> M;
  TADQuery Q;
  Q.SetConnection(AConnection);
  // RDB$VIEW_BLR is filled for a view and null for a table, hence the IsNull test below. The
  // system flag may be null on user relations, so null counts as 0. The names are stored
  // blank-padded; without TRIM they would not match the plain names used as keys and in the
  // statements.
  Q.SQL()->SetText(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), RDB$VIEW_BLR FROM RDB$RELATIONS "
                                  "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
  Q.Open();
  for (; !Q.Eof(); Q.Next())
    M.insert(Q.Fields()[0]->AsString(), !Q.Fields()[1]->IsNull());
  Q.Close();
  return M;
}

} // namespace

// The generator that numbers a table's key. Most follow the rule table name plus "_GEN", so
// PERSONEL gives PERSONEL_GEN; the tables in the map break it, so ODA_KAYIT gives ODA_GEN. A table
// added with an irregular generator name needs an entry here, otherwise GeneratorAyarla finds no
// such generator and silently leaves the real one behind the copied keys.
QString TK_UpgradeF::GeneratorAdi(const QString &ATablo) {
  static const QMap<QString, QString> Farkli{{QStringLiteral("ODA_KAYIT"), QStringLiteral("ODA_GEN")},
                                             {QStringLiteral("ODA_TIP"), QStringLiteral("ODATIP_GEN")},
                                             {QStringLiteral("GENEL_GRUP"), QStringLiteral("GENELGRUP_GEN")},
                                             {QStringLiteral("KAYIP_ESYA"), QStringLiteral("KAYIP_GEN")},
                                             {QStringLiteral("ARIZA_KAYIT"), QStringLiteral("ARIZA_GEN")},
                                             {QStringLiteral("OTEL_GENEL"), QStringLiteral("OTELGENEL_GEN")}};
  return Farkli.value(ATablo, ATablo + QStringLiteral("_GEN"));
}

// Builds the whole window in code. Everything below the header sits on one client-aligned panel,
// so the bounds are relative to that panel and not to the form.
TK_UpgradeF::TK_UpgradeF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_UpgradeF"));
  SetCaption(QStringLiteral("Konukar Upgrade"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(620);
  SetClientHeight(470);
  SetPosition(poScreenCenter);

  DkFormHeader1 = new TDKFormHeader(this);
  DkFormHeader1->SetName(QStringLiteral("DkFormHeader1"));
  DkFormHeader1->SetParent(this);
  DkFormHeader1->SetAlign(alTop);
  DkFormHeader1->SetHeight(31);
  DkFormHeader1->SetTitle(QStringLiteral("Konukar Upgrade"));

  auto *Govde = new TPanel(this);
  Govde->SetParent(this);
  Govde->SetAlign(alClient);
  Govde->SetBevelOuter(bvNone);
  Govde->SetCaption(QString());

  MemoBilgi = new TMemo(this);
  MemoBilgi->SetName(QStringLiteral("MemoBilgi"));
  MemoBilgi->SetParent(Govde);
  MemoBilgi->SetBounds(8, 8, 604, 150);
  MemoBilgi->SetReadOnly(true);
  MemoBilgi->setPlainText(QStringLiteral(
      "1. Konukar programını kapatınız.\n"
      "2. Konukar verilerinizin yedeğini alınız.\n"
      "3. Misafira programına daha önce girilmiş veriler silinecektir.\n"
      "4. Konukar programının DATA klasörünün tam yolunu aşağıya yazınız.\n"
      "5. \"Upgrade İşlemine Başla\" düğmesine basınız.\n"
      "6. Aktarımdan sonra verilerinizi kontrol ediniz. Görülen farklar eski sürümün eksiklerinin "
      "bu sürümde giderilmesinden kaynaklanır."));

  auto *Uyari = UpEtiket(this, Govde, QStringLiteral("ÖNEMLİ UYARI"), 8, 166, 604);
  QFont Kalin = Uyari->font();
  Kalin.setBold(true);
  Uyari->setFont(Kalin);
  UpEtiket(this, Govde, QStringLiteral("     Upgrade işlemlerine başlamadan önce veritabanınızın mutlaka yedeğini alınız !"),
           8, 186, 604);
  UpEtiket(this, Govde,
           QStringLiteral("     Upgrade işlemine başlamadan önce Misafira programına veri girişi yapıldıysa silinecektir."),
           8, 206, 604);

  UpEtiket(this, Govde, QStringLiteral("Konukar Verilerinin Bulunduğu Dizin"), 8, 236, 604);
  EditDizin = new TEdit(this);
  EditDizin->SetName(QStringLiteral("EditDizin"));
  EditDizin->SetParent(Govde);
  EditDizin->SetBounds(8, 256, 604, 22);
  EditDizin->SetText(QStringLiteral("C:\\DOLMATEK\\KONUKAR\\DATA"));

  CheckOnay = new TCheckBox(this);
  CheckOnay->SetName(QStringLiteral("CheckOnay"));
  CheckOnay->SetParent(Govde);
  CheckOnay->setText(QStringLiteral("Bilgilendirmedeki tüm işlemleri ve kontrollerimi yaptım"));
  CheckOnay->SetBounds(8, 286, 604, 22);

  UpEtiket(this, Govde, QStringLiteral("Kaynak Veri Tabanı"), 8, 316, 120);
  LabelKaynak = UpEtiket(this, Govde, QString(), 130, 316, 482);
  LabelKaynak->SetName(QStringLiteral("LabelKaynak"));
  UpEtiket(this, Govde, QStringLiteral("Hedef Veri Tabanı"), 8, 336, 120);
  LabelHedef = UpEtiket(this, Govde, QString(), 130, 336, 482);
  LabelHedef->SetName(QStringLiteral("LabelHedef"));
  // A plain Qt widget, unlike its neighbours, so it is owned by the panel and takes setGeometry
  // and setObjectName instead of SetBounds and SetName. Its range is set when the run knows how
  // many relations the old database has.
  Gauge1 = new QProgressBar(Govde);
  Gauge1->setObjectName(QStringLiteral("Gauge1"));
  Gauge1->setGeometry(8, 362, 604, 20);
  Gauge1->setValue(0);
  LabelDurum = UpEtiket(this, Govde, QString(), 8, 386, 604);
  LabelDurum->SetName(QStringLiteral("LabelDurum"));

  btnBasla = new TButton(this);
  btnBasla->SetName(QStringLiteral("btnBasla"));
  btnBasla->SetParent(Govde);
  btnBasla->SetCaption(QStringLiteral("Upgrade İşlemine Başla"));
  btnBasla->SetBounds(8, 414, 200, 28);
  btnBasla->OnClick = [this](TObject *) { BaslaClick(); };
  btnKapat = new TButton(this);
  btnKapat->SetName(QStringLiteral("btnKapat"));
  btnKapat->SetParent(Govde);
  btnKapat->SetCaption(QStringLiteral("Kapat"));
  btnKapat->SetBounds(512, 414, 100, 28);
  btnKapat->SetCancel(true);
  btnKapat->OnClick = [this](TObject *) { Close(); };

  // Refuses every close request while a transfer runs. TabloAktar and BaslaClick process messages
  // during the run, so such a request can arrive in the middle of a table.
  OnCloseQuery = [this](TObject *, bool &CanClose) { CanClose = !FCalisiyor; };
}

TK_UpgradeF::~TK_UpgradeF() {
  // The pointer is cleared only if it still refers to this window, so that freeing one instance
  // does not lose track of another.
  if (K_UpgradeF == this)
    K_UpgradeF = nullptr;
}

// Opens an old database file with the driver and parameters of the matching new connection,
// changing nothing but the database path; the old file must therefore accept the same account.
// Returns null when there is no model connection, when the file is missing (without a message) or
// when opening fails (after showing the error). The caller owns the connection and closes it by
// releasing it.
std::unique_ptr<TADConnection> TK_UpgradeF::EskiBaglanti(TADConnection *AYeni, const QString &AYol) {
  if (!AYeni || !QFile::exists(AYol))
    return nullptr;
  auto C = std::make_unique<TADConnection>();
  C->SetDriverName(AYeni->DriverName());
  C->Params()->Assign(AYeni->Params());
  C->Params()->SetValues(QStringLiteral("Database"), AYol);
  C->LoginPrompt = false;
  try {
    C->Open();
  } catch (const Exception &E) {
    TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
    G->MesajBilgi(G->_(QStringLiteral("Konukar veritabanına bağlantı sırasında hata meydana geldi.")) +
                      QStringLiteral("\r\n") + E.Message,
                  static_cast<std::uint16_t>(GenelMesajTipi), EditDizin);
    return nullptr;
  }
  return C;
}

// Moves the generator to the highest key in the table by adding the difference. With a highest key
// of 120 and a generator at 45 the step is 75, the generator stands at 120 and the next record
// gets 121. The step may be negative: from 500 to 120 it is -380. Must run after the rows are
// committed by TabloAktar. Errors are swallowed, since the rows are already in place.
void TK_UpgradeF::GeneratorAyarla(TADConnection *AYeni, const QString &ATablo, const QString &AGenerator) {
  // A generator that does not exist, a table without a key: the generator stays.
  try {
    if (AYeni->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"),
                             {AGenerator})
            .toInt() == 0)
      return;
    // With a key of several columns only the first one is measured.
    const QStringList Anahtar = AYeni->PrimaryKeyFields(UpTanim(ATablo));
    if (Anahtar.isEmpty())
      return;
    const qint64 Enbuyuk =
        AYeni->ExecSQLScalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(UpTanim(Anahtar.first()), UpTanim(ATablo)))
            .toLongLong();
    // A step of 0 reads the generator without moving it.
    const qint64 Simdiki =
        AYeni->ExecSQLScalar(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(UpTanim(AGenerator)))
            .toLongLong();
    AYeni->ExecSQLScalar(
        QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(UpTanim(AGenerator)).arg(Enbuyuk - Simdiki));
    // Ends the transaction the reads may have left open. Generator changes lie outside transaction
    // control in Firebird, so the rollback below does not take back a step already made.
    if (AYeni->InTransaction())
      AYeni->Commit();
  } catch (const Exception &) {
    if (AYeni->InTransaction())
      AYeni->Rollback();
  }
}

// Replaces the rows of one table in AYeni by those of AEski and returns how many were copied; 0
// tells the caller to leave the generator alone. APersonelSifresiYok is only ever set to true
// here, so one flag can be passed along through all tables. A failed copy is rolled back and
// thrown on, which ends the whole run.
int TK_UpgradeF::TabloAktar(TADConnection *AEski, TADConnection *AYeni, const QString &ATablo,
                            bool &APersonelSifresiYok) {
  // The writable columns of the new table.
  QSet<QString> Yazilir;
  {
    TADQuery Q;
    Q.SetConnection(AYeni);
    // Computed columns are left out because Firebird refuses values for them, and they work
    // themselves out from the copied ones.
    Q.SQL()->SetText(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                                    "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                    "WHERE RF.RDB$RELATION_NAME = ? AND F.RDB$COMPUTED_BLR IS NULL"));
    Q.Params().Items(0)->SetValue(ATablo);
    Q.Open();
    for (; !Q.Eof(); Q.Next())
      Yazilir.insert(Q.Fields()[0]->AsString());
    Q.Close();
  }
  TADQuery Eski;
  Eski.SetConnection(AEski);
  Eski.SQL()->SetText(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(UpTanim(ATablo)));
  Eski.Open();
  if (Eski.IsEmpty()) {
    // The table stays as the old one: empty (its generator keeps its value).
    if (AYeni->InTransaction())
      AYeni->Commit();
    // The catalogue query above may have left a transaction open on this connection, which is why
    // it is committed before a new one is started.
    AYeni->StartTransaction();
    try {
      AYeni->ExecSQL(QStringLiteral("DELETE FROM %1").arg(UpTanim(ATablo)));
      AYeni->Commit();
    } catch (const Exception &) {
      AYeni->Rollback();
    }
    return 0;
  }
  QList<TField *> Alanlar;
  QStringList Kolonlar, Yerler;
  for (TField *F : Eski.Fields())
    if (Yazilir.contains(F->FieldName())) {
      Alanlar << F;
      Kolonlar << UpTanim(F->FieldName());
      Yerler << QStringLiteral("?");
    }
  const bool Personel = ATablo == QLatin1String("PERSONEL");
  // Whether the key for the old staff passwords is configured; asked once here and not for each
  // row.
  const bool Anahtar = !YoneticiAraclari::EskiSurumSifreAnahtari().isEmpty();
  int Sayi = 0;
  // Emptied and filled in one transaction: a failing table keeps its rows.
  if (AYeni->InTransaction())
    AYeni->Commit();
  AYeni->StartTransaction();
  try {
    AYeni->ExecSQL(QStringLiteral("DELETE FROM %1").arg(UpTanim(ATablo)));
    TADQuery Ekle;
    Ekle.SetConnection(AYeni);
    Ekle.SQL()->SetText(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(UpTanim(ATablo), Kolonlar.join(','), Yerler.join(',')));
    for (; !Eski.Eof(); Eski.Next()) {
      for (int I = 0; I < Alanlar.size(); ++I) {
        TField *F = Alanlar[I];
        Variant V = F->Value();
        // USERPWD holds an MD5 digest in this program, the same form the password change window
        // writes, so the old text cannot be copied as it is. An empty password stays empty without
        // raising the flag; a filled one that cannot be read for want of the key is blanked, and
        // the flag makes the final message ask for new passwords.
        if (Personel && F->FieldName() == QLatin1String("USERPWD")) {
          // The old cipher deciphered, its digest kept; without the old key (or without
          // an old password) nothing.
          if (F->AsString().isEmpty())
            V = QString();
          else if (Anahtar && AnaF)
            V = TUtils::MD5(AnaF->GetDecodedString(F->AsString()));
          else
            V = QString();
          if (!Anahtar)
            APersonelSifresiYok = true;
        }
        Ekle.Params().Items(I)->SetValue(V);
      }
      Ekle.ExecSQL();
      ++Sayi;
      // Lets the window repaint after rows 200, 400 and so on. Events are handled while the
      // transaction is open, which is why BaslaClick disables the form and sets FCalisiyor first.
      if (Sayi % 200 == 0)
        Application->ProcessMessages();
    }
    AYeni->Commit();
  } catch (...) {
    // Takes back the DELETE together with the inserts, so the table shows its former rows again.
    // Tables committed earlier in the run are not affected.
    if (AYeni->InTransaction())
      AYeni->Rollback();
    throw;
  }
  Eski.Close();
  return Sayi;
}

// The start button. Everything that can be refused or declined comes before FCalisiyor is set, so
// up to the question nothing in the target has been changed.
void TK_UpgradeF::BaslaClick() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (FCalisiyor || !G || !D_Genel)
    return;
  // No transfer while the taxpayer-list thread holds its own connection.
  if (AnaF)
    AnaF->GIBThreadStateControl();
  const std::uint16_t Tip = static_cast<std::uint16_t>(GenelMesajTipi);
  // 1.
  QString F = EditDizin->Text().trimmed();
  // Either kind of slash is accepted at the end of the folder; if there is none, one is added so
  // that the file names can simply be appended. An empty entry becomes "/", the root folder.
  if (!F.endsWith(QLatin1Char('/')) && !F.endsWith(QLatin1Char('\\')))
    F += QLatin1Char('/');
  const QString Data = F + QStringLiteral("DATA.FDB"), Dosya = F + QStringLiteral("DOSYA.FDB");
  // Refused only when both files are missing.
  G->MesajBilgiExit(!QFile::exists(Data) && !QFile::exists(Dosya),
                    G->_(QStringLiteral("Belirtilen konumda veri dosyaları bulunamadı, lütfen konumu kontrol ediniz.")),
                    Tip, EditDizin);
  // 2.
  G->MesajBilgiExit(!CheckOnay->Checked(), G->_(QStringLiteral("Lütfen öncelikle uyarıları okuyunuz ve onaylayınız !")),
                    Tip, CheckOnay);
  // 3.
  std::unique_ptr<TADConnection> EskiAna = EskiBaglanti(D_Genel->Ana_DB, Data);
  // Null here just means that step 8 is left out; the main database is required by step 6.
  std::unique_ptr<TADConnection> EskiDosya = EskiBaglanti(D_Genel->Dosya_DB, Dosya);
  G->MesajBilgiExit(!EskiAna && !EskiDosya,
                    G->_(QStringLiteral("Konukar veritabanına bağlantı sağlanamadı. Lütfen bilgileri kontrol ediniz.")),
                    Tip, EditDizin);
  // 4.
  if (G->MesajYESNO(G->_(QStringLiteral("Upgrade işlemi başlayacaktır")) + QStringLiteral("\r\n") +
                        G->_(QStringLiteral("Devam etmek istiyor musunuz?")),
                    0, 32) != 6)
    return;
  // 5.
  LabelKaynak->SetCaption(Data);
  LabelHedef->SetCaption(G->ProgramDizini() + QStringLiteral("Database_FB/MISAFIRA.FDB"));
  LabelDurum->SetCaption(G->_(QStringLiteral("Aktarılacak veriler hesaplanıyor...")));
  // Both guards are needed: the disabled form takes no clicks, and the flag stops a close request
  // or a second call that arrives through ProcessMessages.
  FCalisiyor = true;
  SetEnabled(false);
  bool Bitti = false, PersonelSifresiYok = false;
  try {
    // 6. The old database's tables and views, by name.
    if (!EskiAna)
      throw Exception(G->_(QStringLiteral("Konukar veritabanına bağlantı sağlanamadı.")) + QStringLiteral(" ") + Data);
    const QMap<QString, bool> Eskiler = UpIliskiler(EskiAna.get());
    const QMap<QString, bool> Yeniler = UpIliskiler(D_Genel->Ana_DB);
    // Ends the transaction that reading the catalogue may have opened, before the tables are
    // rewritten.
    if (D_Genel->Ana_DB->InTransaction())
      D_Genel->Ana_DB->Commit();
    // One step for each relation, views included. Views and empty tables are skipped without a
    // step, so the bar may lag behind until it is set to its maximum at the end.
    Gauge1->setRange(0, int(Eskiler.size()));
    Gauge1->setValue(0);
    // 7.
    for (auto I = Eskiler.cbegin(); I != Eskiler.cend(); ++I) {
      const QString T = I.key();
      LabelDurum->SetCaption(QStringLiteral("\"%1\"").arg(T) + G->_(QStringLiteral(" tablosu aktarılıyor...")));
      Application->ProcessMessages();
      // Only a name that is a table of both databases reaches a statement; a view of both
      // holds no rows of its own.
      if (!Yeniler.contains(T) || Yeniler.value(T) != I.value())
        throw Exception(QStringLiteral("\"%1\" : ").arg(T) +
                        G->_(QStringLiteral("Tablo hedef veritabanında bulunamadı.")));
      // Reached only when both sides agree on the kind of the relation; a table on one side and a
      // view on the other has already stopped the run.
      if (I.value())
        continue;
      if (TabloAktar(EskiAna.get(), D_Genel->Ana_DB, T, PersonelSifresiYok) == 0)
        continue;
      GeneratorAyarla(D_Genel->Ana_DB, T, GeneratorAdi(T));
      Gauge1->setValue(Gauge1->value() + 1);
    }
    // 8. The file database.
    if (EskiDosya) {
      LabelDurum->SetCaption(QStringLiteral("\"DOSYA\"") + G->_(QStringLiteral(" tablosu aktarılıyor...")));
      // DOSYA lives in a separate database, so it goes from file connection to file connection and
      // takes no part in the catalogue comparison above.
      if (TabloAktar(EskiDosya.get(), D_Genel->Dosya_DB, QStringLiteral("DOSYA"), PersonelSifresiYok) > 0)
        GeneratorAyarla(D_Genel->Dosya_DB, QStringLiteral("DOSYA"), QStringLiteral("DOSYA_GEN"));
    }
    // 9.
    Gauge1->setValue(Gauge1->maximum());
    // Set only after every table went through. After a reported error it stays false, and the
    // window remains open with the entered folder for another try.
    Bitti = true;
  } catch (const EAbort &) {
    throw;
  } catch (const Exception &E) {
    // 10.
    G->MesajBilgi(G->_(QStringLiteral("Upgrade işleminde hata meydana geldi.")) + QStringLiteral("\r\n") + E.Message,
                  Tip, btnBasla);
  }
  // 11.
  EskiAna.reset();
  EskiDosya.reset();
  SetEnabled(true);
  // Must be cleared before Close() below, because OnCloseQuery refuses while it is set.
  FCalisiyor = false;
  if (!Bitti)
    return;
  QString Mesaj = G->_(QStringLiteral("Upgrade işlemi tamamlandı."));
  if (PersonelSifresiYok)
    Mesaj += QStringLiteral("\r\n") +
             G->_(QStringLiteral("Personel şifreleri aktarılamadı; personel kartından yeni şifre veriniz."));
  G->MesajBilgi(Mesaj, 1, nullptr);
  Close();
}
