// Every program that links the report library finds its classes behind the grid menu
// form's factory.
#include "dklib/controls/grid/DkGridReportIntf.h"
#include "dklib/dkrapor/DkExcelU.h"
#include "dklib/dkrapor/DkGridGrfRaporU.h"

#include <gtest/gtest.h>

#include <memory>

TEST(GridReportRegistration, TheFactoryMakesTheChartReportAndTheSpreadsheetReader) {
  TDkGridReportFactory &F = GridReportFactory();
  ASSERT_TRUE(F.CreateGrfRapor);
  ASSERT_TRUE(F.CreateExcel);
  TComponent Owner;
  TDkGridGrfRaporBase *R = F.CreateGrfRapor(&Owner);
  TDkExcelBase *E = F.CreateExcel(&Owner);
  EXPECT_NE(dynamic_cast<TDkGridGrfRapor *>(R), nullptr);
  EXPECT_NE(dynamic_cast<TDkExcel *>(E), nullptr);
  // The owner frees them.
  EXPECT_EQ(Owner.ComponentCount(), 2);
  EXPECT_EQ(R->Owner(), &Owner);
  EXPECT_EQ(R->AnalizTipi, -1);
  EXPECT_EQ(E->FSayfaNo, 1);
}
