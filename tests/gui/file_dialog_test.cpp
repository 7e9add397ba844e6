// The real file-selection dialog behind the File menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

#include "tests/support/reset_all.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

namespace
{

TEST(FileDialog, OffersSettingsFilesAndAllFilesWithHeadingsThatFit)
{
    resetAllForTest();
    QStringList filters;
    std::vector<std::string> cutHeadings;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        const auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        const QHeaderView *header = details->header();
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section))
                continue;
            const QString heading = header->model()->headerData(section, Qt::Horizontal).toString();
            if (header->sectionSize(section) < header->fontMetrics().horizontalAdvance(heading))
                cutHeadings.push_back(heading.toStdString());
        }
        dialog->reject();
    });
    std::string path;
    EXPECT_EQ(ui::fileSelectPopup("", "Settings (*.cfg);;All files (*)", "Choose a file to open",
                                  ui::FileSelectMode::Load, &path),
              0);
    EXPECT_EQ(filters, (QStringList{"Settings (*.cfg)", "All files (*)"}));
    EXPECT_TRUE(cutHeadings.empty()) << cutHeadings.front();
}

} // namespace
