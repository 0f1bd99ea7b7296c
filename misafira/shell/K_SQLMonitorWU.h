#pragma once
// TK_SQLMonitorWF: the SQL monitor ("SQL Monitör"): SQL typed against the hotel database,
// run as a query and browsed in a grid; SQL texts kept in files of the user's "SQL"
// folder; the tables and their columns listed. Statements that change data are refused by
// the query command, which runs in a read-only transaction of its own; the hidden execute
// command runs any statement and is revealed by typing the installation's access word
// followed by Enter, for a user who holds MISAFIRA_ADMIN.
//
// K_SQLMonitorWF holds the open window (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QCompleter;
class QPlainTextEdit;
class TAction;
class TActionList;
class TADConnection;
class TButton;
class TDataSource;
class TDkAdQuery;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkZenvaraGenelCmp;
class TImageList;
class TLabel;
class TListBox;
class TPageControl;
class TStatusBar;
class TTabSheet;

class TK_SQLMonitorWF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TK_SQLMonitorWF(TComponent *AOwner = nullptr);
  ~TK_SQLMonitorWF() override;
  QString ClassName() const override { return QStringLiteral("TK_SQLMonitorWF"); }

  // Binds the window: the core component, the connection, the header's and the close
  // button's image indexes in AImages, whether to maximise, whether to count the rows after
  // each query, the display format of amounts. The queries read on a read-only connection
  // of their own made with the connection's settings; the execute command uses AConnection.
  void SetComponent(TDkZenvaraGenelCmp *ADkGenel, TADConnection *AConnection, int AHeaderImageIndex,
                    int ACloseImageIndex, TImageList *AImages, bool AMaximized, bool AShowCounts,
                    const QString &AAmountFormat);

  TDKFormHeader *DkFormHeader1 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *SorguAc = nullptr;        // "SQL sorgusunu aç (F2)"
  TAction *Yeni = nullptr;           // "Yeni SQL cümlesi (Ctrl+F2)"
  TAction *Yukle = nullptr;          // "SQL cümleciği yükle"
  TAction *Kaydet = nullptr;         // "SQL cümlesini kaydet (Alt+F2)"
  TAction *FarkliKaydet = nullptr;   // "SQL cümlesini farklı kaydet"
  TAction *SorguSil = nullptr;       // "Sorguyu sil (Alt+T)"
  TAction *KayitSayisi = nullptr;    // "?" ("Listelenen kayıt sayısını göster")
  TAction *Kes = nullptr, *Kopyala = nullptr, *Yapistir = nullptr;
  TAction *Calistir = nullptr;       // "SQL komutunu çalıştır" (hidden until revealed)
  TAction *Kapat = nullptr;          // "Kapat" (Esc)
  TButton *btnSorguAc = nullptr, *btnYeni = nullptr, *btnYukle = nullptr, *btnKaydet = nullptr,
          *btnFarkliKaydet = nullptr, *btnSorguSil = nullptr, *btnKayitSayisi = nullptr, *btnCalistir = nullptr,
          *btnKapat = nullptr;
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabSQL = nullptr;     // "SQL"
  TTabSheet *TabTablo = nullptr;   // "Table-Alanlar"
  TLabel *LabelSQL = nullptr;      // "SQL Cümlesi"
  TLabel *LabelDosya = nullptr;    // the open file's name, "..." when none
  QPlainTextEdit *SQLEdit = nullptr;
  QCompleter *Tamamlayici = nullptr; // the completion list "SQL Kelimeleri"
  TDkAdQuery *Sonuc_Q = nullptr;
  TDataSource *Sonuc_S = nullptr;
  TDKRXDBGrid *DBGrid1 = nullptr;  // "Sonuç(lar)"
  TStatusBar *StatusBar1 = nullptr; // " Listelenen Kayıt Sayısı" and the count
  TListBox *ListTablolar = nullptr, *ListAlanlar = nullptr;

  // The query connection (read only), for the tests.
  TADConnection *SorguBaglantisi() const;

  void SorguAcExecute();
  void YeniExecute();
  void YukleExecute();
  // Saves into the open file or asks for one; true when the text went into a file.
  bool KaydetExecute();
  bool FarkliKaydetExecute();
  void KayitSayisiExecute();
  void CalistirExecute();
  // The folder of the SQL files (created when missing).
  QString SqlDizini() const;

  // The tick count that times the typed keys (a test may replace it).
  static std::function<quint64()> TusSaati;
  // The fixed SQL words of the completion list.
  static const QStringList &SqlKelimeleri();

private:
  void Olustur();
  void TablolariDoldur();
  void AlanlariDoldur();
  // The list in ascending (1), descending (2) or the database's order (0).
  void ListeSirala(TListBox *AList, int ASira);
  void TamamlamaAc();
  void TusTopla(QChar AKey, bool &ASwallow);
  // The question of "Yeni" and of closing; false when the user cancelled.
  bool DegisiklikSor();
  void DosyaGoster();

  TDkZenvaraGenelCmp *FDkGenel = nullptr;
  TADConnection *FBaglanti = nullptr;
  std::unique_ptr<TADConnection> FSorguBaglantisi;
  QString FTutarFormati;
  bool FKayitSayisiGoster = false;
  QString FDosyaAdi;
  bool FDegisti = false;
  QString FTusTamponu;
  quint64 FSonTus = 0;
  QStringList FTablolar;        // in the database's order
  QStringList FAlanlar;         // of the chosen table, in the database's order
  int FTabloSirasi = 0, FAlanSirasi = 0;
  class TSqlVurgulayici *FVurgulayici = nullptr;
};

extern TK_SQLMonitorWF *K_SQLMonitorWF;
