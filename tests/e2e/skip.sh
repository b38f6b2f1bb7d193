# Ends a journey that lacks a service scripts/test.sh starts: a skip that
# ctest reports as one (77, the journeys' SKIP_RETURN_CODE), and a failure in
# CI, where the test command has started every service.
missing_service() {  # missing_service WHAT
  if [[ "${CI:-}" == true ]]; then echo "FAIL: $1 (scripts/test.sh starts it)"; exit 1; fi
  echo "SKIP: $1 (scripts/test.sh starts it)"
  exit 77
}
