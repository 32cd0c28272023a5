// The weather page where the feeds' download module (Qt Network) is missing:
// this test program neither links it nor has it beside it. The cities still
// list; touching one fetches nothing, and the memo box says why.
#include "info_test.h"

#include "core/ui/modules.h"
#include "media/info/weather.h"

using namespace infotest;

namespace {

class WeatherWithoutNet : public InfoTest {};

TEST_F(WeatherWithoutNet, ACitySaysTheDownloadModuleIsMissing) {
    Sql("insert into Community_Weather(Remark,URL,OrderID) values('Dubai','http://127.0.0.1:9/city.xml',0)");
    auto& p = Opened<TfrmWeatherForecast>(); // opening shows the first city
    EXPECT_FALSE(p.Fetching());
    EXPECT_EQ(p.LastResult, TfrmWeatherForecast::kDownloadFailed);
    EXPECT_FALSE(p.imgCity[0]->isHidden());
    EXPECT_TRUE(p.imgCity[0]->isEnabled());
    EXPECT_EQ(p.memo->toPlainText(),
              QStringLiteral("1.This part of the panel is not installed: %1 was not found.")
                  .arg(ui::ModulePath(ui::kInfoNetModule)));
}

} // namespace
