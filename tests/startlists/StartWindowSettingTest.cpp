// "Visa rutan vid start" writes the one line of "Startruta.txt".
#include "platform/saves/DataFolder.h"
#include "platform/saves/TextFile.h"
#include "core/Globals.h"
#include "startlists/StartWindowSetting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace sitrel;

using sitrel::test::fileBytes;

namespace {

// The folder has to exist before the save, because the setting goes straight into Datamapp. The
// second save must replace the first line, not add to it.
TEST(StartWindowSetting, WritesTheLineExactly)
{
    initialiseTables();
    Datamapp = platform::dataFolderPath();
    platform::ensureFolder(Datamapp);
    const std::string path = Datamapp + "Startruta.txt";

    saveStartWindowSetting(false);
    EXPECT_EQ(VisaStartruta, 0);
    EXPECT_EQ(fileBytes(path), "Visa ej ruta.\r\n");

    saveStartWindowSetting(true);
    EXPECT_EQ(VisaStartruta, 1);
    EXPECT_EQ(fileBytes(path), "Visa ruta.\r\n");
}

TEST(StartWindowSetting, AFailedWriteIsReportedAfterTheFlagChanged)
{
    initialiseTables();
    // Neither folder is created, so the file cannot be opened for writing.
    Datamapp = test::testTempDir() + "/saknas/ingen/";
    // Starting from 1 makes the 0 below proof that the flag was set before the write failed; the
    // exception does not roll it back.
    VisaStartruta = 1;
    EXPECT_THROW(saveStartWindowSetting(false), platform::FileSaveError);
    EXPECT_EQ(VisaStartruta, 0);
    EXPECT_FALSE(std::filesystem::exists(Datamapp + "Startruta.txt"));
}

}  // namespace
