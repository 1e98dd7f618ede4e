#pragma once
// The analytics service: the four level events, each carrying the level number (1 = the first
// level).
namespace engine {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void levelStart(int level) = 0;
    virtual void levelComplete(int level) = 0;
    virtual void levelFail(int level) = 0;
    virtual void levelQuit(int level) = 0;
};

}  // namespace engine
