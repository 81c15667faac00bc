#include "statistics/ui/forms.h"

#include "documents/ui/openers.h"
#include "platform/ui/formregistry.h"
#include "statistics/ui/cwbb.h"
#include "statistics/ui/djcx.h"
#include "statistics/ui/spcgtj.h"
#include "statistics/ui/spxsph.h"
#include "statistics/ui/spxstj.h"
#include "statistics/ui/yyfx.h"
#include "statistics/ui/ywycgtj.h"
#include "statistics/ui/ywyxstj.h"

namespace StatisticsUi {
namespace {
template <class Window>
void openOnSalesman(QWidget *parent, const QString &salesman)
{
    auto *window = Forms::instance<Window>(parent);
    if (!window)
        return;
    window->setSalesman(salesman);
    window->exec();
    // The menu's next opening starts on the window's own default.
    window->setSalesman(QString());
}

void openSalesmanStatistics(QWidget *parent, const Openers::SalesmanStatistics &request)
{
    if (request.side == Openers::SalesmanStatistics::Side::Sales)
        openOnSalesman<TF_Ywyxstj>(parent, request.salesman);
    else
        openOnSalesman<TF_Ywycgtj>(parent, request.salesman);
}
}

void registerForms()
{
    Openers::installSalesmanStatistics(&openSalesmanStatistics);
    Openers::installWindow(Openers::Window::GoodsSalesStatistics, [](QWidget *parent) { Forms::showModal<TF_Spxstj>(parent); });
    Forms::add<TF_Djcx>();
    Forms::add<TF_Yyfx>();
    Forms::add<TF_Spxstj>();
    Forms::add<TF_Spcgtj>();
    Forms::add<TF_Cwbb>();
    Forms::add<TF_Ywyxstj>();
    Forms::add<TF_Ywycgtj>();
    Forms::add<TF_Spxsph>();
}

}
