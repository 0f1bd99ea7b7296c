#pragma once
// TF_EFaturaLogF: "Sistem Logları", the rows of EFATURA_LOG that the background refresh of
// the registered e-invoice users writes (its success as "Bilgi", its errors as "Hata").
// Filters by kind and date, counts the listed rows and deletes them in bulk; it never adds
// or changes a row.
//
// F_EFaturaLogF holds the open list (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QList>
#include <QString>

class TAction;
class TActionList;
class TButton;
class TDataSource;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkAdQuery;
class TDkFiltreDateEdit;
class TDkFiltreLangEdit;
class TGroupBox;
class TPanel;
class TStatusBar;

class TF_EFaturaLogF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TF_EFaturaLogF(TComponent *AOwner = nullptr);
  ~TF_EFaturaLogF() override;
  QString ClassName() const override { return QStringLiteral("TF_EFaturaLogF"); }

  // Statements of one delete script.
  static constexpr int CSilmeBetikBoyu = 500;

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDkAdQuery *Rapor_Q = nullptr;
  TDataSource *Rapor_S = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *FiltreleA = nullptr; // "Filtrele" (F2)
  TAction *TemizleA = nullptr;  // "Temizle" (F3)
  TAction *Kapat = nullptr;     // "Kapat" (Esc)

  TPanel *PanelFiltre = nullptr;
  TGroupBox *GroupFiltre = nullptr;                               // "Filtreleme"
  TDkFiltreLangEdit *EditLOG_TIPI = nullptr;                      // "Tipi"
  TDkFiltreDateEdit *DateTARIHI1 = nullptr, *DateTARIHI2 = nullptr; // "Tarihinden", "Tarihine"
  TButton *btnFiltrele = nullptr, *btnTemizle = nullptr, *btnKapat = nullptr;
  TButton *sBitBtnDK1 = nullptr; // "Listelenmiş Kayıtları Sil"
  TDKRXDBGrid *DBGrid1 = nullptr;
  TStatusBar *StatusBar1 = nullptr;
  TButton *DkWinButtonKayitSayisi = nullptr; // "Kayıt Sayısı ?"

  void FiltreleExecute();
  void TemizleExecute();
  void KayitSayisiGoster();
  void ListelenmisKayitlariSil();

  // The kind text of a LOG_TIPI value ("" for a value without one).
  QString TipiMetni(int ATipi) const;
  // The number of statements of each script the last delete ran.
  QList<int> SonSilmeBetikleri;

private:
  void Olustur();
  // Runs the collected delete statements as one committed script and empties the list.
  void SilmeBetigiCalistir(QStringList &ASatirlar);
};

extern TF_EFaturaLogF *F_EFaturaLogF;
