# Precompiled headers: the Qt and standard headers the libraries' own files
# include most, parsed once per group instead of once per file. Whole Qt module
# headers (<QtWidgets>, <QtSql>) stay out: they make a header several times
# larger than what the files use, and loading it costs more than it saves.
# The service libraries share one header (built with qilan_core), the window
# libraries another (built with qilan_ui), the tests and benchmarks a
# third (built with qilan_testsupport, see tests/CMakeLists.txt). A new folder
# library gets its group's header by its folder name.

# The Qt Core part the services start from.
set(QILAN_PCH_PLATFORM
  <QString> <QStringList> <QList> <QMap> <QHash> <QSet> <QVariant> <QDate>
  <QFile> <QDir> <QFileInfo>
  <algorithm> <functional> <memory> <optional> <vector> <cmath>)

# core/ and the subsystems' services: Qt Core and Sql. Most of their files
# reach the data module (QSqlDatabase, QAbstractTableModel, QTimer) through
# the kernel's headers.
set(QILAN_PCH_SERVICES ${QILAN_PCH_PLATFORM}
  <QByteArray> <QVariantList> <QDateTime> <QObject> <QTimer> <QRegularExpression>
  <QAbstractTableModel> <QSqlDatabase> <QSqlQuery> <QSqlRecord> <QSqlError>)

# The window libraries: the services' headers and the widgets most windows
# build their forms from.
set(QILAN_PCH_WINDOWS ${QILAN_PCH_SERVICES}
  <QWidget> <QDialog> <QLabel> <QPushButton> <QToolButton> <QLineEdit>
  <QComboBox> <QCheckBox> <QRadioButton> <QDateEdit> <QSpinBox> <QDoubleSpinBox>
  <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QFormLayout> <QGroupBox> <QFrame>
  <QTabWidget> <QSplitter> <QMenu> <QAction> <QKeyEvent> <QTableView> <QHeaderView>
  <QSqlQueryModel> <QRegularExpressionValidator> <QPainter> <QPointer> <QColor>)

# Tests and benchmarks: QtTest, which every test includes, and the widgets
# the window tests drive.
set(QILAN_PCH_TESTS ${QILAN_PCH_WINDOWS}
  <QtTest> <QTemporaryDir> <QApplication> <QMessageBox> <QPlainTextEdit>)

# Gives a folder library its group's precompiled header.
function(qilan_precompile name dir)
  if(name STREQUAL "qilan_platform")
    # Ten small files: a header of their own saved nothing measurable.
  elseif(name STREQUAL "qilan_core")
    target_precompile_headers(${name} PRIVATE ${QILAN_PCH_SERVICES})
  elseif(name STREQUAL "qilan_ui")
    target_precompile_headers(${name} PRIVATE ${QILAN_PCH_WINDOWS})
  elseif(dir MATCHES "/ui$")
    # The kit's -O2 header serves the windows' -O1 compiles as well: the two
    # levels predefine the same macros.
    target_precompile_headers(${name} REUSE_FROM qilan_ui)
  else()
    target_precompile_headers(${name} REUSE_FROM qilan_core)
  endif()
endfunction()

# A test or benchmark program: the header of `owner`, built with the same
# optimisation (qilan_testsupport for the benchmarks, qilan_testrunner for
# the test programs).
function(qilan_precompile_test name owner)
  target_precompile_headers(${name} REUSE_FROM ${owner})
endfunction()
