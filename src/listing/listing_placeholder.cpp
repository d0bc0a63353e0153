namespace quorvel { void listing_placeholder() {} }
