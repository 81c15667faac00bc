/*
 * Hooks this library's windows into the openers and the form registry, so that a caller can ask
 * for one without including its class. registerForms fills both and has to run before such a
 * request is made.
 */
#include "statistics/ui/forms.h"

#include "documents/ui/openers.h"
#include "ui/formregistry.h"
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
void openSalesmanStatistics(QWidget *parent, const Openers::SalesmanStatistics &request)
{
    // Whatever is not Sales takes the else branch, so a further Side value would open TF_Ywycgtj
    // until it gets its own case.
    if (request.side == Openers::SalesmanStatistics::Side::Sales)
        TF_Ywyxstj::open(parent, request.salesman);
    else
        TF_Ywycgtj::open(parent, request.salesman);
}
}

void registerForms()
{
    Openers::installSalesmanStatistics(&openSalesmanStatistics);
    Openers::installWindow(Openers::Window::GoodsSalesStatistics, [](QWidget *parent) { TF_Spxstj::open(parent); });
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
