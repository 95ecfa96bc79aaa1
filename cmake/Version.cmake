# The version and the build's day as a header, VarnockVersion.h, for every
# program (target varnock_version). The day honours SOURCE_DATE_EPOCH, so a
# reproducible build gives the same header.
string(TIMESTAMP VARNOCK_BUILD_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP VARNOCK_BUILD_YEAR "%Y" UTC)
string(TIMESTAMP VARNOCK_BUILD_MONTH "%m" UTC)
string(TIMESTAMP VARNOCK_BUILD_DAY "%d" UTC)
# Written as decimal numbers: a leading zero would make them octal.
math(EXPR VARNOCK_BUILD_MONTH "${VARNOCK_BUILD_MONTH}")
math(EXPR VARNOCK_BUILD_DAY "${VARNOCK_BUILD_DAY}")
set(version_dir ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/VarnockVersion.h.in ${version_dir}/VarnockVersion.h @ONLY)
add_library(varnock_version INTERFACE)
target_include_directories(varnock_version INTERFACE ${version_dir})
