#pragma once
// TDkNot: the user's desktop notes. Every note is one text file of NAME=VALUE lines in the
// notes folder NotDizini (D_UST, D_SOL: the window's position; D_TARIH: the date as a day
// number; D_SAAT1, D_SAAT2: hour and minute; D_ALARM: the alarm is armed; D_NOT: the text,
// each line break stored as "^M"; D_GOSTER: the window is visible). Lines the program does
// not know are kept when it rewrites a file, and every file is written whole (a new
// content under a temporary name, then renamed); files are written in UTF-8 and files of
// the Windows code page are read as well.
//
// Each note has a small always-on-top window (TDkNot1F) owned by ParentForm, recognised by
// its Tag 115 and linked to its file by its caption (the file name). NotlariYukle makes the
// windows from the files, YeniNotEkle opens the editor for a new note, NotlariGoster and
// NotlariGizle show or hide every window (and store that), NotlariListele shows the list of
// all notes, TumNotlariKaydet stores every window's position.
//
// Active is the switch of the alarm check, which runs every KontrolAraligi milliseconds:
// a note whose alarm is armed rings from its date and time on (the date and the time of
// day are compared separately): its window shows itself, its bell blinks and a sound
// plays (NotifySoundFile, else the program's own "NOTWAV"), at every check until the
// bell is clicked, the alarm is unchecked in the editor or the note is deleted.
// EskiNotKaydet converts a note file of the older fixed-record format into note files.
//
// Every operation but the line-break coding needs ParentForm: without it it raises
// "ParentForm belirtilmemiş...".
#include "platform/vcl/Component.h"

#include "platform/rtl/DateTime.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class TDKFormHeader;
class TDkGenelCmp;
class TDkNot1F;
class TForm;
class TNotListeF;
class TStringList;
class TTimer;

// The Tag of every note window.
constexpr int CDkNotPencereTag = 115;

class TDkNot : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(bool Active READ Active WRITE SetActive)
  Q_PROPERTY(QString NotDizini READ NotDizini WRITE SetNotDizini)
  Q_PROPERTY(int KontrolAraligi READ KontrolAraligi WRITE SetKontrolAraligi)
public:
  explicit TDkNot(TComponent *AOwner = nullptr);
  ~TDkNot() override;
  QString ClassName() const override { return QStringLiteral("TDkNot"); }

  bool Active() const { return FActive; }
  void SetActive(bool AValue);
  // The alarm check's interval in milliseconds.
  int KontrolAraligi() const;
  void SetKontrolAraligi(int AValue);
  // The notes folder, with a trailing separator.
  QString NotDizini() const { return FNotDizini; }
  void SetNotDizini(const QString &AValue) { FNotDizini = AValue; }
  // The owner of the note windows.
  TForm *ParentForm() const { return FParentForm; }
  void SetParentForm(TForm *AValue);
  // The core component of translations and messages (handed to every form of the notes).
  TDkGenelCmp *DkGenel() const { return FDkGenel; }
  void SetDkGenel(TDkGenelCmp *AValue);

  // Frees every note window and makes one for every note file of the folder (in the
  // order of the file names); a file whose values cannot be turned into a note is skipped.
  void NotlariYukle();
  // Opens the editor for a new note; a header given lends it its colours.
  void YeniNotEkle(TDKFormHeader *DkHeader);
  // Shows every hidden note window (without taking the activation) and stores it visible.
  void NotlariGoster();
  // Hides every visible note window and stores it hidden.
  void NotlariGizle();
  // Shows the list of the notes modally; a header given lends it its colours.
  void NotlariListele(TDKFormHeader *DkHeader);
  // Stores every note window's position in its file.
  void TumNotlariKaydet();

  // CR LF, then every other CR, then every other LF become "^M"; and back to CR LF.
  static QString EncodeLineBreak(const QString &Value);
  static QString DecodeLineBreak(const QString &Value);
  // Writes a note file for every record of a file of the older format (records of 288
  // bytes), then deletes that file.
  void EskiNotKaydet(const QString &EskiDosya);
  // One alarm check.
  void KontrolTimerTimer();

  // A WAVE file played as the alarm instead of the built-in sound (empty: the built-in).
  QString NotifySoundFile;
  // Test seams: the clock of the alarm check (empty: the computer's), and the player of
  // the alarm sound (empty: the notices' player; a resource name when AResource).
  std::function<TDateTime()> Saat;
  std::function<void(const QString &ASound, bool AResource)> SesCal;
  TTimer *KontrolTimer() const { return FKontrolTimer; }
  // --- Shared by the note forms.
  // The note windows of ParentForm.
  QList<TDkNot1F *> NotPencereleri() const;
  // The window of a note file name (nullptr when none).
  TDkNot1F *NotPenceresi(const QString &ADosyaAdi) const;
  // A new note file name: date and time, milliseconds, a random number (one no file of
  // the folder has).
  QString YeniDosyaAdi() const;
  // The note files of the folder with their full paths, sorted by name.
  QStringList NotDosyalari() const;
  // Reads a note file (empty when it cannot be read); writes one whole.
  static void DosyaOku(const QString &APath, TStringList &AValues);
  static void DosyaYaz(const QString &APath, const TStringList &AValues);
  // Stores one value in an existing note file (nothing when the file is gone).
  static void DegerKaydet(const QString &APath, const QString &AName, const QString &AValue);
  // A stored Boolean: "True"/"False" in any letter case or a number (0 false); anything
  // else (and a missing value) is true.
  static bool NotBool(const QString &AValue);
  // Raises "ParentForm belirtilmemiş..." without ParentForm.
  void ParentFormKontrol() const;

  // The note list while it is shown (nullptr otherwise).
  TNotListeF *FNotListeForm = nullptr;

private:
  bool FActive = false;
  TTimer *FKontrolTimer = nullptr;
  QString FNotDizini;
  TComponentRef<TForm> FParentForm{this};
  TComponentRef<TDkGenelCmp> FDkGenel{this};
};
