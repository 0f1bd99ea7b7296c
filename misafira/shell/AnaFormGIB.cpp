// The main form's registered-user list thread: a background run that copies the list
// database coming with the program into EFATURA_FIRMA once, then asks the integrator for
// the changes day by day and writes them out, marking the current accounts of new users.
// It has a connection and a core component of its own and never touches the
// user-interface thread's ones.
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/ThreadStringListU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/DkEFatura_OtelU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/GenelU.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cmath>
#include <memory>

namespace {

// The parameters of one run.
struct TThGibParams {
  bool ForceUpdate = false;
  QString ProgramDizini;
  TDkOtherInformations Info;
  std::function<double()> Saat;
};

// Statements a list transaction holds at most.
constexpr int CGIBIslemBoyu = 500;
// The wait between two runs (15 minutes, in days).
constexpr double CGIBBekleme = 15.0 / (24 * 60);

struct TGIBSatir {
  QString VergiNo, Unvan, PostaKutusu;
  int Silindi = 0; // 1 removed, 2 new or changed
};

// A timestamp read back as a day number (0 for null).
double GIBTarih(const QVariant &AValue) {
  if (AValue.isNull())
    return 0;
  if (AValue.typeId() == QMetaType::QDateTime || AValue.typeId() == QMetaType::QDate)
    return QDateTimeToDateTime(AValue.toDateTime());
  return AValue.toDouble();
}

void GIBRapor(const QString &AText) {
  qDebug().noquote() << QCoreApplication::applicationName() << QStringLiteral("MSF") << AText;
}

QString GIBDosya(const QString &AFolder, const QString &AName) {
  return FindFileIgnoringCase(AFolder, AName);
}

// The list's date of "Ayarlar.ini" (section with an empty name, EFATURA_GUNCELLEME_TARIHI
// as day|month|year); today when it cannot be read.
double GIBListeTarihi(const QString &AIni, double ABugun) {
  QFile F(AIni);
  if (F.open(QIODevice::ReadOnly)) {
    QString Bolum;
    bool BolumVar = false;
    for (const QByteArray &Ham : F.readAll().split('\n')) {
      const QString Satir = QString::fromLatin1(Ham).trimmed();
      if (Satir.startsWith(QLatin1Char('[')) && Satir.endsWith(QLatin1Char(']'))) {
        Bolum = Satir.mid(1, Satir.size() - 2).trimmed();
        BolumVar = true;
        continue;
      }
      if (!BolumVar || !Bolum.isEmpty())
        continue;
      const qsizetype Esit = Satir.indexOf(QLatin1Char('='));
      if (Esit < 0 || Satir.left(Esit).trimmed().compare(QLatin1String("EFATURA_GUNCELLEME_TARIHI"),
                                                          Qt::CaseInsensitive) != 0)
        continue;
      const QStringList P = Satir.mid(Esit + 1).trimmed().split(QLatin1Char('|'));
      TDateTime D = 0;
      bool G = false, A = false, Y = false;
      if (P.size() == 3 &&
          TryEncodeDate(P[2].toInt(&Y), P[1].toInt(&A), P[0].toInt(&G), D) && G && A && Y)
        return D;
    }
  }
  return ABugun;
}

class TGIBCalisma {
public:
  TGIBCalisma(const TThGibParams &AParams) : P(AParams) {}

  void Calistir(double &ACheckLastGIBApi) {
    const double Simdi = P.Saat ? P.Saat() : double(Now());
    // 1. At most once in 15 minutes unless forced.
    if (!P.ForceUpdate && Simdi - ACheckLastGIBApi < CGIBBekleme)
      return;
    GIBRapor(QStringLiteral("Start JvThreadGIBExecute"));
    try {
      // 2. and 3. The core component of the thread and a connection of its own.
      G = gDkZenvaraGenel2;
      if (!G)
        throw Exception(QStringLiteral("Programın genel bileşeni oluşturulmamış."));
      G->DatabaseType = DkGenel::dbtFirebird;
      ACheckLastGIBApi = Simdi;
      auto *Islem = new TADTransaction(&Baglanti);
      Islem->SetConnection(&Baglanti);
      Baglanti.SetTransaction(Islem);
      Baglanti.LoginPrompt = false;
      G->ConnectDatabaseT(gDkThreadDBParams, gDkThreadStrParams, &Baglanti,
                          gDkThreadDBParams->GetValue(QStringLiteral("Database")), true);
      // 4. Due when a whole day lies between the last update and the start of today.
      const double Bugun = std::floor(Simdi);
      const double Son = GIBTarih(Oku(QStringLiteral("SELECT GUNCELLEME_TARIHI FROM EFATURA_AYAR")));
      const bool Vakti = Bugun - Son >= 1.0;
      if (Vakti) {
        // 5. A component of the thread; the list update when the integrator answers.
        try {
          TDkEFatura_Otel EF(nullptr);
          EF.SetComponent(G, &Baglanti, P.Info);
          EF.LoadUserInfo();
          Entegrator = Oku(QStringLiteral("SELECT ENTEGRATOR FROM EFATURA_AYAR")).toInt();
          if (EF.Integrator && EF.Integrator->Connect(false))
            ListeGuncelle(EF, Bugun);
        } catch (const std::exception &E) {
          Genel::EFaturaLogYaz(ExceptionMessage(E), 3);
        }
      }
      // 6. The removed rows go.
      Yaz(QStringLiteral("DELETE FROM EFATURA_FIRMA WHERE COALESCE(SILINDI,0)=1"));
      // 7. The forcing marker is used up.
      if (P.ForceUpdate)
        QFile::remove(GIBDosya(P.ProgramDizini, QStringLiteral("gibforceupdate.txt")));
    } catch (const std::exception &E) {
      // 8.
      const QString Mesaj = ExceptionMessage(E);
      try {
        Genel::EFaturaLogYaz(Mesaj, 3);
      } catch (const std::exception &) {
      }
      GIBRapor(QStringLiteral("e-Fatura firma güncelleme işlemi sırasında hata meydana geldi!\r\n") + Mesaj);
      if (P.ForceUpdate)
        QFile::remove(GIBDosya(P.ProgramDizini, QStringLiteral("gibforceupdate.txt")));
    }
    // 9.
    if (Baglanti.Connected())
      Baglanti.Close();
    GIBRapor(QStringLiteral("End JvThreadGIBExecute"));
  }

private:
  Variant Oku(const QString &ASql, const QVariantList &AParams = {}) {
    Islemde([&] {});
    return Baglanti.ExecSQLScalar(ASql, AParams);
  }
  // One committed statement.
  void Yaz(const QString &ASql, const QVariantList &AParams = {}) {
    Islemde([&] { Baglanti.ExecSQL(ASql, AParams); });
  }
  template <class F> void Islemde(F AIs) {
    TADTransaction *T = Baglanti.Transaction();
    if (!T->Active())
      T->StartTransaction();
    try {
      AIs();
      T->Commit();
    } catch (...) {
      if (T->Active())
        T->Rollback();
      throw;
    }
  }
  // Parameterised statements in transactions of 500.
  void Toplu(const QList<QPair<QString, QVariantList>> &AKomutlar) {
    for (qsizetype I = 0; I < AKomutlar.size(); I += CGIBIslemBoyu)
      Islemde([&] {
        for (qsizetype J = I; J < std::min<qsizetype>(I + CGIBIslemBoyu, AKomutlar.size()); ++J)
          Baglanti.ExecSQL(AKomutlar[J].first, AKomutlar[J].second);
      });
  }

  void ListeGuncelle(TDkEFatura_Otel &AEF, double ABugun) {
    GIBRapor(QStringLiteral("Start UpdateEFatCustomerUBL"));
    try {
      IDkEFATURA *C = AEF.Integrator;
      if (C->CheckUserInfo() && C->Connect(false)) {
        // 2. The list database once.
        IlkDoldurma(ABugun);
        // 3. Day by day from the last update (İzibiz answers one span a run).
        QList<TGIBSatir> Satirlar;
        double D = GIBTarih(Oku(QStringLiteral("SELECT GUNCELLEME_TARIHI FROM EFATURA_AYAR")));
        if (D == 0)
          D = EncodeDate(2010, 1, 1);
        while (ABugun > std::floor(D)) {
          std::unique_ptr<DkEF_EInvoiceCustomerListUpdate> U = C->GetCustomerList2(D, D + 1);
          if (U) {
            for (const auto &K : U->InsertedList)
              Satirlar << TGIBSatir{K->TaxIdOrPersonalId, QString(K->Name_).remove(QLatin1Char('?')), K->Alias, 2};
            for (const auto &K : U->DeletedList)
              Satirlar << TGIBSatir{K->TaxIdOrPersonalId, QString(K->Name_).remove(QLatin1Char('?')), K->Alias, 1};
          }
          if (Entegrator == 3)
            break;
          D += 1;
        }
        // 4. Written out; 5. logged.
        Yazdir(Satirlar);
        Genel::EFaturaLogYaz(QStringLiteral("e-Fatura müşterileri güncellendi."), 1);
      }
    } catch (const std::exception &E) {
      const QString Mesaj = ExceptionMessage(E);
      Genel::EFaturaLogYaz(Mesaj, 3);
      GIBRapor(QStringLiteral("e-Fatura firma güncelleme işlemi sırasında hata meydana geldi! (") +
               DkEGenelU::IntegratorCode(Entegrator) + QStringLiteral(")\r\n") + Mesaj);
    }
    GIBRapor(QStringLiteral("End UpdateEFatCustomerUBL"));
  }

  void IlkDoldurma(double ABugun) {
    const QString Klasor = P.ProgramDizini + QStringLiteral("Settings/Ini/EDevlet/");
    const QString Liste = GIBDosya(Klasor, QStringLiteral("EFatura.FDB"));
    if (!QFileInfo::exists(Liste) ||
        Oku(QStringLiteral("SELECT COUNT(*) FROM EFATURA_FIRMA")).toInt() != 0 ||
        GIBTarih(Oku(QStringLiteral("SELECT GUNCELLEME_TARIHI FROM EFATURA_AYAR"))) != 0)
      return;
    // The data source: the file under the embedded engine, "localhost:<path>" on a server;
    // the connection's user and password go in as parameters of the block.
    TStrings *Pr = Baglanti.Params();
    const bool Sunucu = !Pr->Values(QStringLiteral("Server")).trimmed().isEmpty();
    const QString Kaynak = (Sunucu ? QStringLiteral("localhost:") : QString()) + QDir::toNativeSeparators(Liste);
    try {
      Yaz(QStringLiteral(
              "EXECUTE BLOCK (DS VARCHAR(1000) = ?, KULLANICI VARCHAR(63) = ?, SIFRE VARCHAR(63) = ?) AS "
              "DECLARE VARIABLE VERGI_NO VARCHAR(11); DECLARE VARIABLE TICARI_UNVANI VARCHAR(250); "
              "DECLARE VARIABLE POSTA_KUTUSU VARCHAR(250); DECLARE VARIABLE SILINDI SMALLINT = 0; "
              "DECLARE VARIABLE SURUM BIGINT; BEGIN "
              "FOR EXECUTE STATEMENT 'SELECT VERGI_NO, TICARI_UNVANI, POSTA_KUTUSU FROM EFATURA_FIRMA' "
              "ON EXTERNAL DATA SOURCE :DS AS USER :KULLANICI PASSWORD :SIFRE "
              "INTO :VERGI_NO, :TICARI_UNVANI, :POSTA_KUTUSU DO "
              "UPDATE OR INSERT INTO EFATURA_FIRMA (BLKODU, VERGI_NO, TICARI_UNVANI, POSTA_KUTUSU) "
              "VALUES (GEN_ID(EFATURA_FIRMA_GEN, 1), :VERGI_NO, :TICARI_UNVANI, :POSTA_KUTUSU) "
              "MATCHING (VERGI_NO, POSTA_KUTUSU); END"),
          {Kaynak, Pr->Values(QStringLiteral("User_Name")), Pr->Values(QStringLiteral("Password"))});
      const double Tarih = GIBListeTarihi(GIBDosya(Klasor, QStringLiteral("Ayarlar.ini")), ABugun);
      Yaz(QStringLiteral("UPDATE EFATURA_AYAR SET GUNCELLEME_TARIHI = ?"), {DateTimeToQDateTime(Tarih)});
    } catch (...) {
      Yaz(QStringLiteral("DELETE FROM EFATURA_FIRMA"));
      throw;
    }
  }

  void Yazdir(const QList<TGIBSatir> &ASatirlar) {
    if (ASatirlar.isEmpty()) {
      Yaz(QStringLiteral("UPDATE EFATURA_AYAR SET GUNCELLEME_TARIHI = CURRENT_TIMESTAMP"));
      return;
    }
    // 1. One version for the run.
    const qint64 Surum =
        Oku(QStringLiteral("SELECT GEN_ID(EFATURA_FIRMA_SURUM_GEN, 1) FROM RDB$DATABASE")).toLongLong();
    // 2. The removed users.
    QList<QPair<QString, QVariantList>> Komutlar;
    for (const TGIBSatir &S : ASatirlar)
      if (S.Silindi == 1)
        Komutlar << qMakePair(QStringLiteral("UPDATE EFATURA_FIRMA SET SILINDI=1 WHERE VERGI_NO=? AND POSTA_KUTUSU=?"),
                              QVariantList{S.VergiNo, S.PostaKutusu});
    Toplu(Komutlar);
    // 3. The new and changed users, and the current accounts they make e-invoice users.
    Komutlar.clear();
    for (const TGIBSatir &S : ASatirlar)
      if (S.Silindi == 2) {
        Komutlar << qMakePair(QStringLiteral("UPDATE OR INSERT INTO EFATURA_FIRMA (VERGI_NO, TICARI_UNVANI, POSTA_KUTUSU, "
                                             "SILINDI, SURUM, BLKODU) VALUES (?, ?, ?, NULL, ?, "
                                             "GEN_ID(EFATURA_FIRMA_GEN, 1)) MATCHING (VERGI_NO, POSTA_KUTUSU, SILINDI)"),
                              QVariantList{S.VergiNo, S.Unvan.left(250), S.PostaKutusu, Surum});
        Komutlar << qMakePair(QStringLiteral("UPDATE CARI SET EFATURA_KULLAN=1, EFATURA_SENARYO=CASE WHEN "
                                             "COALESCE(EFATURA_SENARYO,0)=0 THEN 1 ELSE EFATURA_SENARYO END WHERE "
                                             "COALESCE(EFATURA_KULLAN,0) <> 1 AND (VERGI_NO=? OR N_TCNO=?)"),
                              QVariantList{S.VergiNo, S.VergiNo});
      }
    Toplu(Komutlar);
    // 4.
    Yaz(QStringLiteral("UPDATE EFATURA_AYAR SET GUNCELLEME_TARIHI = CURRENT_TIMESTAMP"));
  }

  TThGibParams P;
  TDkZenvaraGenelCmp *G = nullptr;
  TDkAdConnection Baglanti;
  int Entegrator = 0;
};

} // namespace

bool TAnaF::JvThreadGIB_Execute(bool AAktifFormKontrolu, bool AForceUpdate) {
  // 1. and 2. Idle, and (when asked) no other form active.
  if (JvThreadGIB && JvThreadGIB->isRunning())
    return false;
  if (AAktifFormKontrolu) {
    QWidget *Aktif = QApplication::activeWindow();
    if (Aktif && Aktif != this)
      return false;
  }
  // 3. The parameters; the marker file forces the refresh.
  TThGibParams P;
  P.ProgramDizini = IncludeTrailingPathDelimiter(ProgramFolder());
  P.ForceUpdate = AForceUpdate ||
                  QFileInfo::exists(GIBDosya(P.ProgramDizini, QStringLiteral("gibforceupdate.txt")));
  GetDkOtherInformations(P.Info);
  P.Saat = GIBSaat;
  // 4. Started; the thread goes when it ends. It works on a copy of the last run's start
  //    and hands the new one back to this thread.
  QThread *T = QThread::create([this, P, Son = CheckLastGIBApi]() mutable {
    TGIBCalisma Calisma(P);
    Calisma.Calistir(Son);
    QMetaObject::invokeMethod(this, [this, Son] { CheckLastGIBApi = Son; }, Qt::QueuedConnection);
  });
  connect(T, &QThread::finished, T, &QObject::deleteLater);
  JvThreadGIB = T;
  T->start();
  return true;
}
