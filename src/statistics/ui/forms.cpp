#include "statistics/ui/forms.h"

#include "platform/ui/formregistry.h"
#include "statistics/ui/djcx.h"

namespace StatisticsUi {

void registerForms()
{
    Forms::add<TF_Djcx>();
}

}
