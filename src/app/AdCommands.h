#pragma once
// Console commands of the ad layer: `ad close`, `ad accept`, `ad decline` act
// as the user on whatever ad or dialog is showing; `ad gdpr yes|no` sets
// whether the GDPR applies to the desktop SDK's user.
namespace app {

void RegisterAdCommands();

}  // namespace app
