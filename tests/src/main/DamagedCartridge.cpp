// A damaged cartridge for a test build of the program: valid base64 of a valid
// zlib stream whose bytes are no cartridge image, so the reader raises
// "Invalid magic number" at start-up.

#include "cartridge/CartridgeImage.h"

namespace cartridge {

std::string imageBase64() {
    return "eJzz8w9w1VHIy1dITiwqKcpMSU9VyEgtSgUAWVAH9Q==";
}

} // namespace cartridge
