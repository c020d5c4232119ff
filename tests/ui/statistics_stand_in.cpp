// Libraries under the statistics module's name that are not this version's
// module: one without the factory, one whose factory refuses the version.

#include <QtGlobal>

class QWidget;

#if defined(STAND_IN_OTHER_VERSION)
extern "C" Q_DECL_EXPORT QWidget* zolvena_statistics_window(int, QWidget*, const void*, const char*) { return nullptr; }
#else
extern "C" Q_DECL_EXPORT int zolvena_statistics_something_else() { return 0; }
#endif
