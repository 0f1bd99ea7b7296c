#pragma once
// TGanttGeometri: the arithmetic of the time chart (TGanttPanel) without any painting: the
// day columns of a range, the working minutes inside a daily window, where a bar stands and
// which dates a dragged bar proposes. Moments are date-time values (days since 30.12.1899,
// the time of day as the fraction).
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class TGanttGeometri {
public:
  // Geometry in pixels.
  int ItemHeight = 15;  // row height
  int TopMargin = 150;  // rows start at this y
  int LeftMargin = 150; // width of the row-label strip
  int LevelWidth = 15;  // column width
  int LevelStep = 1;    // days per column
  // The range given, its window-start and window-end moments, the time scale (3: days).
  double StartValueOrj = 0, EndValueOrj = 0, StartValue = 0, EndValue = 0;
  int ZamanTuru = 3;
  // The daily window, times of day.
  double MesaiBasla = 0, MesaiBitis = 0;
  // The moments at which the columns start.
  std::vector<double> LevelList;
  // The width cap widened the column step during the last build.
  bool LevelStepChange = false;
  // The rows in display order: label "=" key.
  QStringList TezgahList;

  // Stores the range and builds the columns (rows then start at y 0).
  void SetValue(double AStartValue, double AEndValue, int ALevelWidth, int ALevelStep, int AZamanTuru,
                double AMesaiBasla, double AMesaiBitis);
  // Builds the columns, widening the step while they would pass 32000 pixels.
  void CreateLevelList();
  // Working minutes from AP to AQ (0 when AQ is not after AP).
  long long CalismaDakikasi(double AP, double AQ) const;
  // Minutes of the daily window.
  int MesaiDakikasi() const;
  double PikselDakika() const;
  // Pixels of one day: round(minutes of the window x pixels per minute).
  int PikselGun() const;

  // The row label (before the first "=") and key (after it) of row AIndex.
  QString TezgahAdi(int AIndex) const;
  QString TezgahKodu(int AIndex) const;
  // The first row with that key; the number of rows when none has it.
  int SatirIndex(const QString &AKodu) const;
  // A bar's place across: false when the range or one of the moments is not set.
  bool CubukYatay(double ABaslangic, double ABitis, int &ALeft, int &AWidth) const;
  int CubukTop(const QString &AKodu) const { return TopMargin + SatirIndex(AKodu) * ItemHeight + 2; }
  int CubukYukseklik() const { return ItemHeight - 3; }
  // The chart's size: columns x width + row strip + 10; rows x height + top + 5.
  int Genislik() const { return int(LevelList.size()) * LevelWidth + LeftMargin + 10; }
  int Yukseklik() const { return TezgahList.size() * ItemHeight + TopMargin + 5; }
  // The row under y (-1 above the rows or below the last one).
  int SatirAt(int AY) const;
  // The day at x: the range start plus (x div column width) x step days, plus the day within
  // the column from the pixels per day.
  double GunAt(int AX) const;
  // The dates a bar of that left and width proposes.
  void Oneri(int ALeft, int AWidth, double &ABaslangic, double &ABitis) const;

private:
  // Row key -> first row, made again when a looked-up row does not hold its key any more.
  mutable QHash<QString, int> FSatirlar;
  mutable qsizetype FSatirSayisi = -1;
};
